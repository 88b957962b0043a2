#include "feed/ModificationTime.h"

#include <sys/stat.h>

wxDateTime GetModificationTime(const wxString& path)
{
    struct stat info;
    if (path.empty() || stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return wxDateTime();
    const wxLongLong milliseconds = wxLongLong(info.st_mtim.tv_sec) * 1000 +
                                    info.st_mtim.tv_nsec / 1000000;
    return wxDateTime(milliseconds);
}
