#include "support/SongFileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
constexpr long long kBaseSeconds = 1700000000;
}

wxDateTime TimeAt(long long milliseconds)
{
    return wxDateTime(wxLongLong(kBaseSeconds * 1000 + milliseconds));
}

bool SetSongTime(const std::string& path, long long milliseconds)
{
    const long long total = kBaseSeconds * 1000 + milliseconds;
    const timespec time{static_cast<time_t>(total / 1000), (total % 1000) * 1000000};
    const timespec times[2] = {time, time};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}
