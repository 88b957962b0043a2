#include "engine/feed/SystemFolders.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
bool IsInFolder(const char* path, const char* folder)
{
    const std::size_t length = std::strlen(folder);
    return std::strncmp(path, folder, length) == 0 &&
           (path[length] == '\0' || path[length] == '/');
}
}

std::optional<bool> ResolvesIntoSystemFolder(const char* path)
{
    char resolved[PATH_MAX];
    if (!realpath(path, resolved))
        return std::nullopt;
    return IsInFolder(resolved, "/proc") || IsInFolder(resolved, "/sys") ||
           IsInFolder(resolved, "/dev");
}
