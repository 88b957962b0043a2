#pragma once

#include <string>

#include <wx/datetime.h>

// Now-playing files in tests get modification times counted in milliseconds from a fixed base,
// so that "earlier" and "one millisecond later" are exact and never reach before 1970.
wxDateTime TimeAt(long long milliseconds);

// Sets the file's access and modification times to TimeAt(milliseconds); false on failure.
bool SetSongTime(const std::string& path, long long milliseconds);
