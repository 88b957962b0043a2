#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "engine/feed/NowPlayingNetworkSettings.h"
#include "engine/feed/NowPlayingSourceName.h"

// What a network source needs besides its name.
struct NetworkSourceOptions
{
    NowPlayingNetworkSettings network;
    std::string titleSplit = " - ";  // joins a page's artist and title
};

// A now-playing source on the network: a worker thread fetches or receives lines and leaves
// the newest in a slot that the station's tick empties, so nothing waits on the network on the
// thread that ticks. Its failures, its recovery and refused senders come back as log lines,
// each said once. The wake callback runs on the worker after each new line or log line: a
// front end turns it into a tick soon, so a pushed line goes out at once.
class NetworkNowPlayingSource
{
public:
    using Wake = std::function<void()>;

    static std::unique_ptr<NetworkNowPlayingSource> Create(const NowPlayingSourceName& name,
                                                           const NetworkSourceOptions& options);
    virtual ~NetworkNowPlayingSource();
    NetworkNowPlayingSource(const NetworkNowPlayingSource&) = delete;
    NetworkNowPlayingSource& operator=(const NetworkNowPlayingSource&) = delete;

    // Starts the worker (stopping one that runs): a new connection hands out afresh the first
    // line it gets, or the last one when that comes again.
    void Start(Wake wake);
    // Stops and joins the worker within about 100 ms; the last line is kept.
    void Stop();
    bool IsRunning() const { return m_worker.joinable(); }

    // The tick's side: the newest line not yet taken, decoded (UTF-8, else ISO-8859-1), its
    // control characters made spaces, trimmed; nothing when none came since the last take.
    std::optional<wxString> TakeNewLine();
    // Log lines since the last take, oldest first.
    std::vector<wxString> TakeNotices();
    // A new connection: the last line received is handed out again at the next take, for a
    // source whose new run would otherwise bring nothing until the next push. A status page's
    // run asks the page at once and hands out what it holds, so it needs none.
    virtual void Reset();

    // How the source is named in the log (an address without its user and password).
    const std::string& GetLogName() const { return m_logName; }

protected:
    NetworkNowPlayingSource(const NowPlayingSourceName& name, const NetworkSourceOptions& options);

    // The worker's loop; returns once IsStopping().
    virtual void Run() = 0;

    bool IsStopping() const { return m_stopping.load(); }
    const std::atomic<bool>& StopFlag() const { return m_stopping; }
    // A descriptor that turns readable when the worker must stop, for poll().
    int StopDescriptor() const { return m_stopPipe[0]; }
    // Waits up to milliseconds; false when told to stop meanwhile.
    bool WaitFor(int milliseconds) const;

    // A new line from the network, in its bytes.
    void Deliver(std::string bytes);
    // The failure in force ("" once it works): said when it starts or changes, and its end.
    void SetProblem(const std::string& reason);
    // A log line of its own (a refused sender, an overlong line).
    void Notice(const std::string& line);

    const NowPlayingSourceName m_name;
    const NetworkSourceOptions m_options;

private:
    void WakeFront();

    std::string m_logName;
    Wake m_wake;
    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
    int m_stopPipe[2] = {-1, -1};
    std::string m_problem;  // the worker's own

    std::mutex m_mutex;  // guards what follows
    std::optional<std::string> m_newLine;
    std::optional<std::string> m_lastLine;
    std::vector<std::string> m_notices;
};
