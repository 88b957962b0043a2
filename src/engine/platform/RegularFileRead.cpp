#include "engine/platform/RegularFileRead.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool IsRegularWithin(const struct stat& info, std::size_t maxBytes)
{
    return S_ISREG(info.st_mode) && info.st_size >= 0 &&
           static_cast<unsigned long long>(info.st_size) <= maxBytes;
}

// Stops with false as soon as more than maxBytes came: a file that grew since it was checked.
bool ReadAtMost(int fd, std::size_t maxBytes, std::string& contents)
{
    char chunk[65536];
    for (;;)
    {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (static_cast<std::size_t>(got) > maxBytes - contents.size())
            return false;
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}
}

RegularFileRead ReadRegularFile(const wxString& path, std::size_t maxBytes, std::string& contents)
{
    contents.clear();
    const wxCharBuffer named = path.fn_str();
    if (!named.data())
        return RegularFileRead::Refused;

    // Checked before opening, so that a device behind the path is not even opened (opening a
    // serial port raises its control lines), and again on the open descriptor, which is what is
    // read: the path may have been swapped in between.
    struct stat info;
    if (stat(named.data(), &info) != 0)
    {
        const bool absent = errno == ENOENT || errno == ENOTDIR;
        return absent && lstat(named.data(), &info) != 0 ? RegularFileRead::Missing
                                                         : RegularFileRead::Refused;
    }
    if (!IsRegularWithin(info, maxBytes))
        return RegularFileRead::Refused;

    // O_NONBLOCK: a FIFO swapped in after the check neither waits for a writer on open nor
    // blocks the read.
    const int fd = open(named.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return RegularFileRead::Refused;
    const bool read =
        fstat(fd, &info) == 0 && IsRegularWithin(info, maxBytes) && ReadAtMost(fd, maxBytes, contents);
    close(fd);
    if (!read)
        contents.clear();
    return read ? RegularFileRead::Read : RegularFileRead::Refused;
}

bool IsRegularFileWithin(const wxString& path, std::size_t maxBytes)
{
    const wxCharBuffer named = path.fn_str();
    struct stat info;
    return named.data() && stat(named.data(), &info) == 0 && IsRegularWithin(info, maxBytes);
}
