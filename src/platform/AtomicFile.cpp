#include "platform/AtomicFile.h"

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

namespace
{
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The new file keeps the old one's permissions; a first file gets what the umask allows.
mode_t GetReplacementMode(const char* path)
{
    struct stat info;
    if (stat(path, &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Without this the rename itself may be lost to a power cut.
void SyncFolder(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
}

// rename() over the old file is atomic: a reader sees the old contents or the new ones. The
// toolkit's own temporary file deletes the old file first and never syncs, so a crash can
// leave no settings or an empty file.
bool ReplaceFileAtomically(const wxString& path, const std::string& contents)
{
    const wxCharBuffer target = path.fn_str();
    const wxCharBuffer folder = wxFileName(path).GetPath().fn_str();
    if (!target.data() || !folder.data())
        return false;

    std::string temp = std::string(target.data()) + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = fchmod(fd, GetReplacementMode(target.data())) == 0 &&
              WriteAll(fd, contents.data(), contents.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.data()) == 0;
    if (!ok)
    {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder.data());
    return true;
}

