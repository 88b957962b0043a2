#pragma once

#include <string>

#include <sys/types.h>

// The lock file that terminal programs (minicom, cu, screen) use to share serial devices:
// LCK..name in the lock folder, holding the locker's process number as ten ASCII digits and a
// line feed. A lock whose process is gone is stale and taken over.
class UucpLock
{
public:
    UucpLock() = default;
    ~UucpLock() { Release(); }
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // False when a live process (this one included) holds the device's lock; `holder` then
    // gets its process number, or 0 for an empty lock file that its writer may still be
    // filling. A lock folder that cannot be written is no refusal: the device is then used
    // without a lock file.
    bool Acquire(const std::string& devicePath, pid_t* holder = nullptr);

    // Removes the lock file this object wrote, if it is still ours.
    void Release();

private:
    std::string m_path;  // the lock file written, empty when none
};

// The node a device path leads to through links (realpath); empty when it leads nowhere.
std::string ResolveDeviceNode(const std::string& devicePath);

// The file name for a device, named after the node its path leads to, so that every link to
// it (/dev/serial/by-id/...) shares one lock: the node's path below /dev with '/' as '_'
// ("LCK..ttyUSB0", "LCK..pts_3"), or its base name for a node elsewhere.
std::string UucpLockFileName(const std::string& devicePath);

// The folder lock files live in, /var/lock unless changed. Tests point it at a folder of their
// own; returns the folder it replaces.
std::string SetUucpLockFolder(const std::string& folder);
