#include "engine/platform/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string PrepareInstanceLockFolder(const char* runtimeDir, const std::string& temporaryRoot,
                                      uid_t uid, std::string& error)
{
    if (runtimeDir && runtimeDir[0] == '/')
        return runtimeDir;

    const std::string folder = temporaryRoot + "/telvio-" + std::to_string(uid);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        error = "cannot make " + folder + ": " + std::strerror(errno);
        return {};
    }
    // Looked at through a descriptor of the folder itself, never through a link: in a folder
    // that everyone may write to, another user may have put anything under that name.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        error = folder + " is not a folder of its own: " + std::strerror(errno);
        return {};
    }
    struct stat info;
    bool ours = fstat(fd, &info) == 0 && info.st_uid == uid;
    if (ours && (info.st_mode & 077) != 0)
        ours = fchmod(fd, 0700) == 0;
    close(fd);
    if (!ours)
    {
        error = folder + " belongs to another user";
        return {};
    }
    return folder;
}

std::string PrepareInstanceLockFolder(std::string& error)
{
    return PrepareInstanceLockFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp", getuid(), error);
}

InstanceLock::Result InstanceLock::Acquire(const std::string& folder, const std::string& name)
{
    Release();
    const std::string path = folder + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return Result::Unavailable;
    int locked;
    do
        locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0)
    {
        const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;  // only for a reader's information
    }
    m_fd = fd;
    return Result::Acquired;
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    close(m_fd);
    m_fd = -1;
}
