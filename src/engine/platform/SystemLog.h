#pragma once

#include <wx/string.h>

// Writes one error line to the system log (syslog, the journal) as "telvio", in the user
// facility. The line also goes to standard error, where a program started by hand or by a
// service manager that keeps its output shows it.
void LogSystemError(const wxString& message);
