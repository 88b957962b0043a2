#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The second line of the box that says Aircue is missing: where its file was looked for (the
// user's configuration folder, then the system's), and the key that does without it.
wxString DescribeHostSearch(const wxString& userFolder, const wxArrayString& systemFolders);
