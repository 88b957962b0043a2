#include "engine/platform/PortOpeners.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
bool IsProcessNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name; ++name)
    {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

// Whether a descriptor of the folder other than `skipFd` is the device.
bool HoldsDevice(const std::string& fdFolder, dev_t rdev, int skipFd = -1)
{
    DIR* folder = opendir(fdFolder.c_str());
    if (!folder)
        return false;
    const std::string skip = skipFd >= 0 ? std::to_string(skipFd) : std::string();
    bool holds = false;
    while (const dirent* entry = readdir(folder))
    {
        if (!IsProcessNumber(entry->d_name) || skip == entry->d_name)
            continue;
        // stat() follows the descriptor's link to the open file itself, whatever its path.
        struct stat target;
        if (stat((fdFolder + "/" + entry->d_name).c_str(), &target) == 0 &&
            S_ISCHR(target.st_mode) && target.st_rdev == rdev)
        {
            holds = true;
            break;
        }
    }
    closedir(folder);
    return holds;
}

// The numbers after a "Uid:", "Gid:" or "Groups:" label of /proc/<pid>/status, up to the line's
// end.
void AddNumbers(const char* text, std::vector<unsigned long>& numbers)
{
    for (;;)
    {
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text < '0' || *text > '9')
            return;
        char* end = nullptr;
        numbers.push_back(std::strtoul(text, &end, 10));
        text = end;
    }
}

// The status file, read whole with plain reads: a send looks at every process, and a stream's
// line by line reading cost more than the look it saves.
bool ReadStatus(const std::string& pid, std::string& status)
{
    const int fd = open(("/proc/" + pid + "/status").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A process in many groups has a long "Groups:" line: read to the end.
    char buffer[4096];
    ssize_t length = 0;
    while ((length = read(fd, buffer, sizeof buffer)) > 0)
        status.append(buffer, static_cast<std::size_t>(length));
    close(fd);
    return length == 0 && !status.empty();
}

// Whether the process's users and groups allow some access to the device: only such a process
// can have opened it (short of one that opened it first and gave up its rights after). A process
// whose folder belongs to root (its effective user, or one that may not be looked at closely)
// may; so does one whose status cannot be read, to look rather than miss.
bool MayOpen(const std::string& pid, const struct stat& device)
{
    struct stat folder;
    if (stat(("/proc/" + pid).c_str(), &folder) == 0 && folder.st_uid == 0)
        return true;
    std::string status;
    if (!ReadStatus(pid, status))
        return true;
    std::vector<unsigned long> uids;
    std::vector<unsigned long> gids;
    std::size_t lineStart = 0;
    while (lineStart < status.size())
    {
        const char* line = status.c_str() + lineStart;
        if (std::strncmp(line, "Uid:", 4) == 0)
            AddNumbers(line + 4, uids);
        else if (std::strncmp(line, "Gid:", 4) == 0)
            AddNumbers(line + 4, gids);
        else if (std::strncmp(line, "Groups:", 7) == 0)
            AddNumbers(line + 7, gids);
        const std::size_t lineEnd = status.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            break;
        lineStart = lineEnd + 1;
    }
    if (uids.empty())
        return true;
    bool owner = false;
    for (const unsigned long uid : uids)
    {
        if (uid == 0)
            return true;
        owner = owner || uid == device.st_uid;
    }
    if (owner)
        return (device.st_mode & (S_IRUSR | S_IWUSR)) != 0;
    for (const unsigned long gid : gids)
        if (gid == device.st_gid)
            return (device.st_mode & (S_IRGRP | S_IWGRP)) != 0;
    return (device.st_mode & (S_IROTH | S_IWOTH)) != 0;
}

enum class Look
{
    MayOpenOnly,
    Everyone,
};

pid_t FindOpener(const struct stat& device, Look look)
{
    DIR* processes = opendir("/proc");
    if (!processes)
        return 0;
    const std::string self = std::to_string(getpid());
    pid_t found = 0;
    while (const dirent* entry = readdir(processes))
    {
        if (!IsProcessNumber(entry->d_name))
            continue;
        if (self == entry->d_name)
            continue;
        if (look == Look::MayOpenOnly && !MayOpen(entry->d_name, device))
            continue;
        if (HoldsDevice(std::string("/proc/") + entry->d_name + "/fd", device.st_rdev))
        {
            found = static_cast<pid_t>(std::atol(entry->d_name));
            break;
        }
    }
    closedir(processes);
    return found;
}
}

pid_t FindDeviceOpenerElsewhere(const struct stat& device)
{
    return FindOpener(device, Look::MayOpenOnly);
}

pid_t FindDeviceOpenerExcept(const struct stat& device, int ownFd)
{
    const pid_t other = FindOpener(device, Look::Everyone);
    if (other != 0)
        return other;
    return HoldsDevice("/proc/self/fd", device.st_rdev, ownFd) ? getpid() : 0;
}

pid_t FindFlockHolder(dev_t fileSystem, ino_t inode)
{
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:19:5 0 EOF"; a waiter's line has "->" after the
    // number and does not match.
    char line[256];
    pid_t found = 0;
    while (found == 0 && std::fgets(line, sizeof line, locks))
    {
        char type[16] = {};
        long pid = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long node = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", type, &pid, &major, &minor,
                        &node) == 5 &&
            std::string(type) == "FLOCK" && pid > 0 && node == inode &&
            makedev(major, minor) == fileSystem)
            found = static_cast<pid_t>(pid);
    }
    std::fclose(locks);
    return found;
}

std::string ReadProgramName(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}
