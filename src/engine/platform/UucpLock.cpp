#include "platform/UucpLock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace
{
std::string s_lockFolder = "/var/lock";

// The process number in a lock file, ASCII (HDB) or a binary int (old UUCP); 0 when none.
long ReadLockOwner(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t size = read(fd, text, sizeof text - 1);
    close(fd);
    if (size == static_cast<ssize_t>(sizeof(int)) &&
        (text[0] < ' ' || text[1] < ' ' || text[2] < ' ' || text[3] < ' '))
    {
        int binary = 0;
        std::copy(text, text + sizeof binary, reinterpret_cast<char*>(&binary));
        return binary;
    }
    return size > 0 ? std::strtol(text, nullptr, 10) : 0;
}

bool IsAlive(long pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

enum class WriteResult
{
    Written,
    Exists,
    Unavailable,
};

WriteResult WriteLockFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? WriteResult::Exists : WriteResult::Unavailable;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(getpid()));
    const bool written = write(fd, text, static_cast<std::size_t>(length)) == length;
    close(fd);
    if (!written)
    {
        unlink(path.c_str());
        return WriteResult::Unavailable;
    }
    return WriteResult::Written;
}
}

std::string UucpLockFileName(const std::string& devicePath)
{
    std::string name = devicePath;
    if (name.rfind("/dev/", 0) == 0)
        name.erase(0, 5);
    else if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name)
    {
        if (c == '/')
            c = '_';
    }
    return "LCK.." + name;
}

std::string SetUucpLockFolder(const std::string& folder)
{
    std::string previous = s_lockFolder;
    s_lockFolder = folder;
    return previous;
}

bool UucpLock::Acquire(const std::string& devicePath)
{
    Release();
    const std::string path = s_lockFolder + "/" + UucpLockFileName(devicePath);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        switch (WriteLockFile(path))
        {
        case WriteResult::Written:
            m_path = path;
            return true;
        case WriteResult::Unavailable:
            // No lock folder to write to: other programs that lock cannot be told, but the
            // device itself is still checked for other openers.
            return access(path.c_str(), F_OK) != 0 || !IsAlive(ReadLockOwner(path));
        case WriteResult::Exists:
            break;
        }
        if (IsAlive(ReadLockOwner(path)))
            return false;
        unlink(path.c_str());  // stale: its process is gone
    }
    return false;
}

void UucpLock::Release()
{
    if (m_path.empty())
        return;
    if (ReadLockOwner(m_path) == static_cast<long>(getpid()))
        unlink(m_path.c_str());
    m_path.clear();
}
