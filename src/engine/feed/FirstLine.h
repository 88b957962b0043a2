#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// The most of a first line that is read; a longer one is cut here. Nothing on air uses more.
constexpr std::size_t kFirstLineLimit = 64 * 1024;

// The bytes of a regular file's first line: everything before the first line feed, carriage
// return and line feed, or lone carriage return, cut at kFirstLineLimit. Reads only as far as
// that, so a huge file costs no more than a small one. Empty for an empty or unreadable file
// and for anything that is not a regular file (a pipe, a device, a folder): reading those
// could wait for good.
std::string ReadFirstLineBytes(const wxString& path);
