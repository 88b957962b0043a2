#pragma once

#include <string>

#include <wx/string.h>

// The bytes of a file's first line: everything before the first line feed, carriage return
// and line feed, or lone carriage return. Reads only as far as that line end, so a huge file
// costs no more than a small one. Empty for an empty or unreadable file.
std::string ReadFirstLineBytes(const wxString& path);
