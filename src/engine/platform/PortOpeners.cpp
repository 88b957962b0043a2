#include "engine/platform/PortOpeners.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <dirent.h>
#include <sys/stat.h>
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

bool HoldsDevice(const std::string& fdFolder, dev_t rdev)
{
    DIR* folder = opendir(fdFolder.c_str());
    if (!folder)
        return false;
    bool holds = false;
    while (const dirent* entry = readdir(folder))
    {
        if (!IsProcessNumber(entry->d_name))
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
}

pid_t FindDeviceOpenerElsewhere(dev_t rdev)
{
    DIR* processes = opendir("/proc");
    if (!processes)
        return 0;
    const std::string self = std::to_string(getpid());
    pid_t found = 0;
    while (const dirent* entry = readdir(processes))
    {
        if (!IsProcessNumber(entry->d_name) || self == entry->d_name)
            continue;
        if (HoldsDevice(std::string("/proc/") + entry->d_name + "/fd", rdev))
        {
            found = static_cast<pid_t>(std::atol(entry->d_name));
            break;
        }
    }
    closedir(processes);
    return found;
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
