#include "feed/ModificationTime.h"

#include <sys/stat.h>

std::optional<long long> GetModificationMilliseconds(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return std::nullopt;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}
