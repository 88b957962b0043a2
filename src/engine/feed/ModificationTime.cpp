#include "engine/feed/ModificationTime.h"

#include <cerrno>

#include <sys/stat.h>

namespace
{
long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}

std::optional<FileVersion> GetFileVersion(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode))
    {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;  // the caller may say why
        return std::nullopt;
    }
    FileVersion version;
    version.device = info.st_dev;
    version.inode = info.st_ino;
    version.size = info.st_size;
    version.modifiedNs = Nanoseconds(info.st_mtim);
    version.changedNs = Nanoseconds(info.st_ctim);
    return version;
}
