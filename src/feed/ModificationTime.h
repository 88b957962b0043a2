#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// A file's last-write time to the millisecond, so that two titles written within one second
// are still told apart. Invalid when the file is missing or its times cannot be read, and for
// anything that is not a regular file: a pipe or a device is never read, so it counts as none.
wxDateTime GetModificationTime(const wxString& path);
