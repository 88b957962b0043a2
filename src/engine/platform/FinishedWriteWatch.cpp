#include "engine/platform/FinishedWriteWatch.h"

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr uint32_t kGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

// The folder that holds this path; empty above the top.
std::string FolderOf(const std::string& path)
{
    if (path.empty() || path == "/" || path == ".")
        return std::string();
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}

bool FinishedWriteWatch::Start(const std::string& path)
{
    Stop();
    const std::string::size_type slash = path.rfind('/');
    if (path.empty() || slash == path.size() - 1)
        return false;

    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_folder = FolderOf(path);
    if (!WatchFolder())
    {
        Stop();
        return false;
    }
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    return true;
}

void FinishedWriteWatch::Stop()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_folderWatch = -1;
    m_waitWatch = -1;
    m_folder.clear();
    m_name.clear();
}

bool FinishedWriteWatch::WatchFolder()
{
    m_folderWatch =
        inotify_add_watch(m_fd, m_folder.c_str(), kFileEvents | kGoneEvents | IN_ONLYDIR);
    return m_folderWatch >= 0;
}

void FinishedWriteWatch::StopWaiting()
{
    if (m_waitWatch >= 0)
        inotify_rm_watch(m_fd, m_waitWatch);
    m_waitWatch = -1;
}

bool FinishedWriteWatch::WatchFolderOrWaitForIt()
{
    StopWaiting();
    if (WatchFolder())
        return true;
    // A folder appearing in the nearest folder above that exists may be the next step back.
    for (std::string above = FolderOf(m_folder); !above.empty(); above = FolderOf(above))
    {
        m_waitWatch = inotify_add_watch(m_fd, above.c_str(),
                                        IN_CREATE | IN_MOVED_TO | kGoneEvents | IN_ONLYDIR);
        if (m_waitWatch >= 0)
            break;
    }
    // The folder may have come back before the watch above was in place.
    if (!WatchFolder())
        return false;
    StopWaiting();
    return true;
}

bool FinishedWriteWatch::TakeFinishedWrite()
{
    if (m_fd < 0)
        return false;
    bool finished = false;
    bool folderGone = false;
    bool folderMayBeBack = false;
    alignas(inotify_event) char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // EAGAIN: nothing more waiting
        for (ssize_t at = 0; at < got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW)
            {
                finished = true;
            }
            else if (event->wd == m_folderWatch)
            {
                if ((event->mask & kFileEvents) && event->len > 0 && m_name == event->name)
                    finished = true;
                if (event->mask & kGoneEvents)
                    folderGone = true;
            }
            else if (event->wd == m_waitWatch)
            {
                if ((event->mask & kGoneEvents) || (event->mask & IN_ISDIR))
                    folderMayBeBack = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (folderGone)
    {
        // A folder moved away is still watched where it went: its files are no longer ours.
        inotify_rm_watch(m_fd, m_folderWatch);
        m_folderWatch = -1;
    }
    if (m_folderWatch < 0 && (folderGone || folderMayBeBack) && WatchFolderOrWaitForIt())
        finished = true;
    return finished;
}
