#include "engine/platform/UucpLock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string s_lockFolder = "/var/lock";

// A locker creates the file first and writes its number after: an empty lock is taken for a
// live one until this long after it was last written.
const std::chrono::seconds s_emptyLockGrace(5);

// The highest process number the system hands out; the largest Linux allows when unknown.
long HighestProcessNumber()
{
    long highest = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> highest;
    return highest > 0 ? highest : 4194304;
}

std::optional<pid_t> ToProcessNumber(unsigned long long number)
{
    if (number < 1 || number > static_cast<unsigned long long>(HighestProcessNumber()))
        return std::nullopt;
    return static_cast<pid_t>(number);
}

// The HDB form: optional spaces, decimal digits, a line feed (which a writer may not have
// written yet). Digits beyond any process number are no number at all.
std::optional<unsigned long long> ParseTextOwner(const std::string& contents)
{
    std::size_t next = contents.find_first_not_of(' ');
    if (next == std::string::npos)
        return std::nullopt;
    unsigned long long number = 0;
    std::size_t digits = 0;
    for (; next < contents.size() && contents[next] >= '0' && contents[next] <= '9'; ++next)
    {
        if (++digits > 10)
            return std::nullopt;
        number = number * 10 + static_cast<unsigned>(contents[next] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    if (next < contents.size() && contents[next] == '\n')
        ++next;
    if (next != contents.size())
        return std::nullopt;
    return number;
}

// The process number a lock names: the HDB text first, then old UUCP's binary int, which is
// exactly an int's bytes. Nothing for anything else, or for a number no process can have.
std::optional<pid_t> ParseLockOwner(const std::string& contents)
{
    if (const std::optional<unsigned long long> text = ParseTextOwner(contents))
        return ToProcessNumber(*text);
    if (contents.size() == sizeof(int))
    {
        int binary = 0;
        std::memcpy(&binary, contents.data(), sizeof binary);
        if (binary > 0)
            return ToProcessNumber(static_cast<unsigned long long>(binary));
    }
    return std::nullopt;
}

bool IsAlive(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

struct LockFileState
{
    bool live = false;
    pid_t owner = 0;  // the live owner; 0 for an empty lock in its grace time
};

LockFileState ReadLockFile(const std::string& path)
{
    LockFileState state;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return state;
    char text[32];
    const ssize_t size = read(fd, text, sizeof text);
    struct stat info = {};
    const bool dated = fstat(fd, &info) == 0;
    close(fd);
    if (size == 0 && dated)
    {
        const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                             std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        const auto age = std::chrono::system_clock::now() - written;
        state.live = age < s_emptyLockGrace && age > -s_emptyLockGrace;
        return state;
    }
    if (size <= 0)
        return state;
    if (const std::optional<pid_t> owner =
            ParseLockOwner(std::string(text, static_cast<std::size_t>(size))))
    {
        state.live = IsAlive(*owner);
        state.owner = state.live ? *owner : 0;
    }
    return state;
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

std::string ResolveDeviceNode(const std::string& devicePath)
{
    if (devicePath.empty())
        return std::string();
    char* resolved = realpath(devicePath.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string node = resolved;
    std::free(resolved);
    return node;
}

std::string UucpLockFileName(const std::string& devicePath)
{
    std::string name = ResolveDeviceNode(devicePath);
    if (name.empty())
        name = devicePath;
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

bool UucpLock::Acquire(const std::string& devicePath, pid_t* holder)
{
    Release();
    if (holder)
        *holder = 0;
    const std::string path = s_lockFolder + "/" + UucpLockFileName(devicePath);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const WriteResult result = WriteLockFile(path);
        if (result == WriteResult::Written)
        {
            m_path = path;
            return true;
        }
        const LockFileState state = ReadLockFile(path);
        if (state.live && holder)
            *holder = state.owner;
        // No lock folder to write to: other programs that lock cannot be told, but the
        // device itself is still checked for other openers.
        if (result == WriteResult::Unavailable)
            return !state.live;
        if (state.live)
            return false;
        unlink(path.c_str());  // stale: its process is gone
    }
    return false;
}

void UucpLock::Release()
{
    if (m_path.empty())
        return;
    const LockFileState state = ReadLockFile(m_path);
    if (state.live && state.owner == getpid())
        unlink(m_path.c_str());
    m_path.clear();
}
