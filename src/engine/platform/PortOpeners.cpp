#include "platform/PortOpeners.h"

#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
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

bool IsDeviceOpenElsewhere(dev_t rdev)
{
    DIR* processes = opendir("/proc");
    if (!processes)
        return false;
    const std::string self = std::to_string(getpid());
    bool found = false;
    while (const dirent* entry = readdir(processes))
    {
        if (!IsProcessNumber(entry->d_name) || self == entry->d_name)
            continue;
        if (HoldsDevice(std::string("/proc/") + entry->d_name + "/fd", rdev))
        {
            found = true;
            break;
        }
    }
    closedir(processes);
    return found;
}
