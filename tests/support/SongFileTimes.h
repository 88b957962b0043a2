#pragma once

#include <string>

#include <wx/datetime.h>

// Now-playing files in tests get modification times counted in milliseconds from a fixed base,
// so that "earlier" and "one millisecond later" are exact and never reach before 1970.
wxDateTime TimeAt(long long milliseconds);

// Sets the file's access and modification times to TimeAt(milliseconds), plus nanoseconds
// within that millisecond (0-999999); false on failure.
bool SetSongTime(const std::string& path, long long milliseconds, long nanoseconds = 0);

// Waits, for a second at most, until the clock the system stamps change times with has moved
// past the file's change time, so that the next write gives the file another one; false when
// it did not move.
bool WaitForChangeTimeToMove(const std::string& path);
