#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <wx/string.h>

class NetworkNowPlayingSource;

// What a network now-playing source handed out, gathered as its worker wakes the test: the
// test waits for a condition on it, never for a fixed time.
class NowPlayingWait
{
public:
    // The callback to give the source: it wakes the waiting test.
    std::function<void()> Wake();

    // Takes the source's lines and log lines until the condition holds or the time is up;
    // false on time-out.
    bool Until(NetworkNowPlayingSource& source, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Until a line comes; the line.
    bool ForLine(NetworkNowPlayingSource& source, const wxString& line,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Until a log line holds the text.
    bool ForNotice(NetworkNowPlayingSource& source, const std::string& part,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // How many log lines hold the text.
    int CountNotices(const std::string& part) const;

    std::vector<wxString> lines;
    std::vector<wxString> notices;

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    unsigned m_wakes = 0;
};
