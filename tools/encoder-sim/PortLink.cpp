#include "PortLink.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool ReadLink(const std::string& path, std::string& target)
{
    char buffer[4096];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (length < 0)
        return false;
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}
} // namespace

bool CreatePortLink(const std::string& linkPath, const std::string& target, std::string& error)
{
    struct stat info{};
    if (lstat(linkPath.c_str(), &info) == 0)
    {
        if (!S_ISLNK(info.st_mode))
        {
            error = "refusing to replace " + linkPath + ": it exists and is not a symbolic link";
            return false;
        }
        if (unlink(linkPath.c_str()) != 0 && errno != ENOENT)
        {
            error = "cannot remove the old link " + linkPath + ": " + std::strerror(errno);
            return false;
        }
    }
    if (symlink(target.c_str(), linkPath.c_str()) != 0)
    {
        error = "cannot create the link " + linkPath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void RemovePortLink(const std::string& linkPath, const std::string& target)
{
    std::string current;
    if (ReadLink(linkPath, current) && current == target)
        unlink(linkPath.c_str());
}
