#include "feed/ModificationTime.h"

#include <sys/stat.h>

std::optional<long long> GetModificationMilliseconds(const char* path)
{
    struct stat info;
    // A pipe or a device is never read, so it has no time: it counts as no file.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}
