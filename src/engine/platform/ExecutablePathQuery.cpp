#include "engine/platform/ExecutablePathQuery.h"

#include <climits>
#include <unistd.h>

wxString QueryExecutablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return wxString();
    return wxString::FromUTF8(buffer, static_cast<size_t>(length));
}
