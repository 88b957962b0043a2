#include "engine/feed/FirstLine.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/feed/TextDecoding.h"

namespace
{
struct OpenedFile
{
    int fd = -1;
    struct stat info;
};

// Opened without waiting, so a pipe does not hold up the open.
OpenedFile OpenFile(const char* path)
{
    OpenedFile file;
    file.fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd >= 0 && fstat(file.fd, &file.info) != 0)
    {
        close(file.fd);
        file.fd = -1;
    }
    return file;
}

std::string ReadLine(int fd)
{
    // read(), not stdio: only as far as the line end, and never past the limit, so a file
    // without any line end costs no more than the limit.
    std::string line;
    char buffer[4096];
    bool ended = false;
    while (!ended && line.size() < kFirstLineLimit)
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
        ended = lineEnd != end;
    }
    if (!ended && line.size() == kFirstLineLimit)
        CutAtWholeUtf8Character(line);
    return line;
}
}

std::string ReadFirstLineBytes(const wxString& path)
{
    const wxCharBuffer name = path.fn_str();
    if (!name.data())
        return std::string();
    // Only a regular file is read at all: a pipe, a device or a socket can make any read wait
    // for good.
    const OpenedFile file = OpenFile(name.data());
    if (file.fd < 0)
        return std::string();
    if (!S_ISREG(file.info.st_mode))
    {
        close(file.fd);
        return std::string();
    }
    std::string line = ReadLine(file.fd);
    close(file.fd);
    return line;
}

std::optional<std::string> ReadFirstLineBytesOf(const char* path, dev_t device, ino_t inode)
{
    const OpenedFile file = OpenFile(path);
    if (file.fd < 0)
    {
        // Gone since the look: no file. Still there but unreadable: an empty line, as above.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return std::string();
    }
    // The same device and inode is the regular file that was looked at; anything else has
    // been put in its place since.
    if (file.info.st_dev != device || file.info.st_ino != inode)
    {
        close(file.fd);
        return std::nullopt;
    }
    std::string line = ReadLine(file.fd);
    close(file.fd);
    return line;
}
