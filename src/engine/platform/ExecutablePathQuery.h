#pragma once

#include <wx/string.h>

// Asks the system where the running executable is; empty when it cannot tell.
wxString QueryExecutablePath();
