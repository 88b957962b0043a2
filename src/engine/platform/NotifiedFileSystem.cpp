#include "engine/platform/NotifiedFileSystem.h"

#include <sys/vfs.h>

namespace
{
// File systems whose files other machines (or a user-space server) change behind the kernel's
// back, by their statfs() magic numbers.
constexpr unsigned long s_unnotified[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE (sshfs, davfs, ...)
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x5346414F,  // AFS
    0x73757245,  // Coda
    0x47504653,  // GPFS
};
}

bool AreChangesNotifiedIn(const std::string& folder)
{
    struct statfs info;
    if (statfs(folder.c_str(), &info) != 0)
        return true;
    for (const unsigned long type : s_unnotified)
        if (static_cast<unsigned long>(info.f_type) == type)
            return false;
    return true;
}
