#pragma once

#include <optional>

#include <sys/types.h>

// What stat() tells of one version of the now-playing file. Times are in nanoseconds since the
// epoch: a truncating open and the write after it usually fall in the same millisecond, and
// then only the size, the inode or the change time tells the finished file from the empty one.
struct FileVersion
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;

    // The same file with the same size and times: nothing was written in between that the
    // system can show.
    bool LooksLike(const FileVersion& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

// The version of the regular file at this path (links followed); nothing when it is missing,
// cannot be looked at, or is no regular file (a pipe or a device is never read, so it counts as
// none). The path is in the system's bytes: one stat() and nothing allocated, as a poll tick
// needs.
std::optional<FileVersion> GetFileVersion(const char* path);
