#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// The commands that the BROWSER environment variable names for opening url, in the order to
// try them. The variable is a colon-separated list of commands, as xdg-open and other programs
// read it; each is split into words as a shell splits plain and quoted words (no expansion);
// "%s" in a word stands for the URL, and a command without one gets the URL as its last word.
// Empty entries are skipped.
std::vector<wxArrayString> BrowserCommandsFor(const wxString& browserVariable,
                                              const wxString& url);
