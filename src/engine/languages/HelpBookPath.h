#pragma once

#include <wx/string.h>

// The help book for the language in force: the pack's own book,
// {exeDir}/Lang/{canonical}/Telvio.htb, when that file exists, else {exeDir}/Telvio.htb, which
// is returned whether it exists or not. An empty canonical name (a language the toolkit does not
// know) goes straight to the book beside the executable.
wxString FindHelpBook(const wxString& exeDir, const wxString& canonical);
