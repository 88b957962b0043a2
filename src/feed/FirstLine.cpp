#include "feed/FirstLine.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

std::string ReadFirstLineBytes(const wxString& path)
{
    std::string line;
    const wxCharBuffer name = path.fn_str();
    if (!name.data())
        return line;

    // Opened without waiting, so a pipe that nobody writes to reads as empty instead of
    // blocking the window; reads then block as usual.
    const int fd = open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return line;
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // read(), not stdio: fread waits to fill its whole buffer, which on a pipe may never come.
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(fd, buffer, sizeof buffer);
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
