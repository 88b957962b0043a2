#include "engine/platform/AtomicFile.h"

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>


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

// The new file keeps the old one's permissions; a first file gets what the umask allows. Its
// owner can always read and write it: a file saved unreadable would be lost at the next start.
mode_t GetReplacementMode(const char* path)
{
    struct stat info;
    if (stat(path, &info) == 0)
        return (info.st_mode & 07777) | S_IRUSR | S_IWUSR;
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

// A symbolic link (a dotfile manager's) stays a link: its target is the file replaced. A link
// whose target does not exist yet is replaced itself.
std::string ResolveLinks(const char* path)
{
    char* resolved = realpath(path, nullptr);
    if (!resolved)
        return path;
    const std::string target = resolved;
    free(resolved);
    return target;
}
}

// rename() over the old file is atomic: a reader sees the old contents or the new ones. The
// toolkit's own temporary file deletes the old file first and never syncs, so a crash can
// leave no settings or an empty file.
bool ReplaceFileAtomically(const wxString& path, const std::string& contents)
{
    const wxCharBuffer named = path.fn_str();
    if (!named.data())
        return false;
    // The temporary file lies beside the file replaced, on the same file system as rename needs.
    const std::string target = ResolveLinks(named.data());
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);

    std::string temp = target + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = fchmod(fd, GetReplacementMode(target.c_str())) == 0 &&
              WriteAll(fd, contents.data(), contents.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder.c_str());
    return true;
}

