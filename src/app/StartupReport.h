#pragma once

#include <wx/string.h>

class HelpBookController;
class wxFrame;

// What a start found beside the executable, for checking an installation ("--report-startup"):
// the language in force, whether the program's own catalog loaded, the Language menu's
// entries, the help book and the character set in force, one "name: value" line each.
wxString DescribeStartup(int language, const wxFrame& frame, HelpBookController& help);
