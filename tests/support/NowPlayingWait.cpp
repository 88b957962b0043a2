#include "support/NowPlayingWait.h"

#include <algorithm>

#include "engine/feed/NetworkNowPlayingSource.h"

std::function<void()> NowPlayingWait::Wake()
{
    return [this] {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_wakes;
        m_woken.notify_all();
    };
}

bool NowPlayingWait::Until(NetworkNowPlayingSource& source, const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        const unsigned seen = m_wakes;
        lock.unlock();
        if (const std::optional<wxString> line = source.TakeNewLine())
            lines.push_back(*line);
        for (wxString& notice : source.TakeNotices())
            notices.push_back(notice);
        if (condition())
            return true;
        lock.lock();
        // Looked at again at least every 50 ms: a condition may send what the source waits for.
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        m_woken.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(50)),
                           [&] { return m_wakes != seen; });
    }
}

bool NowPlayingWait::ForLine(NetworkNowPlayingSource& source, const wxString& line,
                             std::chrono::milliseconds timeout)
{
    return Until(
        source,
        [&] { return std::find(lines.begin(), lines.end(), line) != lines.end(); }, timeout);
}

bool NowPlayingWait::ForNotice(NetworkNowPlayingSource& source, const std::string& part,
                               std::chrono::milliseconds timeout)
{
    return Until(source, [&] { return CountNotices(part) > 0; }, timeout);
}

int NowPlayingWait::CountNotices(const std::string& part) const
{
    return static_cast<int>(std::count_if(notices.begin(), notices.end(), [&](const wxString& n) {
        return n.find(wxString::FromUTF8(part)) != wxString::npos;
    }));
}
