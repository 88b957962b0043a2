#pragma once

#include <optional>

#include <wx/datetime.h>
#include <wx/string.h>

// A file's last-write time to the millisecond, so that two titles written within one second
// are still told apart. Invalid when the file is missing or its times cannot be read.
wxDateTime GetModificationTime(const wxString& path);

// The same time in milliseconds since the epoch, for a path already in the system's bytes: one
// stat() and nothing allocated, as a poll tick needs.
std::optional<long long> GetModificationMilliseconds(const char* path);
