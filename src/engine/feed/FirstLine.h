#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

#include <wx/string.h>

// The most of a first line that is read; a longer one is cut here. Nothing on air uses more.
constexpr std::size_t kFirstLineLimit = 64 * 1024;

// The bytes of a regular file's first line: everything before the first line feed, carriage
// return and line feed, or lone carriage return, cut at kFirstLineLimit. A line of UTF-8 is cut
// before the character the limit falls in, so that it still reads as UTF-8. Reads only as far
// as that, so a huge file costs no more than a small one. Empty for an empty or unreadable file
// and for anything that is not a regular file (a pipe, a device, a folder): reading those
// could wait for good.
std::string ReadFirstLineBytes(const wxString& path);

// The same from the file that the caller looked at (its device and inode, as stat() gave
// them); nothing when the path has come to name another file since. The path is in the
// system's bytes.
std::optional<std::string> ReadFirstLineBytesOf(const char* path, dev_t device, ino_t inode);
