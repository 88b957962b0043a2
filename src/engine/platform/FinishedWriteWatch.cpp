#include "platform/FinishedWriteWatch.h"

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

bool FinishedWriteWatch::Start(const std::string& path)
{
    Stop();
    const std::string::size_type slash = path.rfind('/');
    if (path.empty() || slash == path.size() - 1)
        return false;
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));

    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    if (inotify_add_watch(m_fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0)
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
    m_name.clear();
}

bool FinishedWriteWatch::TakeFinishedWrite()
{
    if (m_fd < 0)
        return false;
    bool finished = false;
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
            if (event->len > 0 && m_name == event->name)
                finished = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return finished;
}
