#include "support/SongFileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace
{
constexpr long long kBaseSeconds = 1700000000;
}

wxDateTime TimeAt(long long milliseconds)
{
    return wxDateTime(wxLongLong(kBaseSeconds * 1000 + milliseconds));
}

bool SetSongTime(const std::string& path, long long milliseconds, long nanoseconds)
{
    const long long total = kBaseSeconds * 1000 + milliseconds;
    const timespec time{static_cast<time_t>(total / 1000), (total % 1000) * 1000000 + nanoseconds};
    const timespec times[2] = {time, time};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool WaitForChangeTimeToMove(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    for (int waited = 0; waited < 1000; ++waited)
    {
        timespec now;
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > info.st_ctim.tv_sec ||
            (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec))
            return true;
        usleep(1000);
    }
    return false;
}
