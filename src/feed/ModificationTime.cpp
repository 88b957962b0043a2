#include "feed/ModificationTime.h"

#include <sys/stat.h>

wxDateTime GetModificationTime(const wxString& path)
{
    if (path.empty())
        return wxDateTime();
    const std::optional<long long> milliseconds = GetModificationMilliseconds(path.fn_str());
    return milliseconds ? wxDateTime(wxLongLong(*milliseconds)) : wxDateTime();
}

std::optional<long long> GetModificationMilliseconds(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return std::nullopt;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}
