#pragma once

#include <string>

#include <sys/types.h>

// The folder for a user's lock of one running copy: the session's runtime folder when it is
// named (an absolute path), which goes with the session; else "<temporaryRoot>/telvio-<uid>",
// made mode 0700 when missing, which goes at the next boot. A folder there that is not a folder
// of its own (a link, a file) or that another user owns is refused: empty is returned, and why
// in error.
std::string PrepareInstanceLockFolder(const char* runtimeDir, const std::string& temporaryRoot,
                                      uid_t uid, std::string& error);

// The folder for this process's user, from XDG_RUNTIME_DIR, else under /tmp.
std::string PrepareInstanceLockFolder(std::string& error);

// A lock that one running copy holds: an flock on the lock file, which the kernel drops when
// the holder ends however it ends. What the file holds (a process number of an older version, a
// number since reused) does not count.
class InstanceLock
{
public:
    enum class Result
    {
        Acquired,
        HeldElsewhere,  // another running copy holds it
        Unavailable,    // the file cannot be made or locked: nothing tells either way
    };

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock file "name" in folder, writing this process's number into it for a reader.
    Result Acquire(const std::string& folder, const std::string& name);

    // Lets go; the file stays, ready for the next copy.
    void Release();

    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
