#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

enum class RegularFileRead
{
    Missing,  // nothing at the path
    Read,     // read whole
    Refused,  // something is there that is not read: see ReadRegularFile
};

// Reads the file at path whole, when it is a regular file (a symbolic link is followed) of at
// most maxBytes. Anything else there (a FIFO, a device, a socket, a folder, a larger file, a
// link to nothing, a file that cannot be opened or read) is Refused at once: nothing blocks and
// nothing grows without end. contents is left empty unless the file was read.
RegularFileRead ReadRegularFile(const wxString& path, std::size_t maxBytes, std::string& contents);

// Whether the path names a regular file of at most maxBytes (a symbolic link is followed).
bool IsRegularFileWithin(const wxString& path, std::size_t maxBytes);
