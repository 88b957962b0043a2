#pragma once

#include <wx/string.h>

// The box that says the help book at path was not opened because it is damaged.
void ShowHelpBookDamaged(const wxString& path);
