#include "feed/FirstLine.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ReadFirstLineBytes(const wxString& path)
{
    std::string line;
    const wxCharBuffer name = path.fn_str();
    if (!name.data())
        return line;

    // Opened without waiting, so a pipe does not hold up the open; only a regular file is read
    // at all, since a pipe, a device or a socket can make any later read wait for good.
    const int fd = open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return line;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return line;
    }

    // read(), not stdio: only as far as the line end, and never past the limit, so a file
    // without any line end costs no more than the limit.
    char buffer[4096];
    while (line.size() < kFirstLineLimit)
    {
        const std::size_t wanted = std::min(sizeof buffer, kFirstLineLimit - line.size());
        const ssize_t count = read(fd, buffer, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        const char* end = buffer + count;
        const char* lineEnd = buffer;
        while (lineEnd != end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        line.append(buffer, static_cast<std::size_t>(lineEnd - buffer));
        if (lineEnd != end)
            break;
    }
    close(fd);
    return line;
}
