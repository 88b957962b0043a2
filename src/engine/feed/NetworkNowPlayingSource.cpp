#include "engine/feed/NetworkNowPlayingSource.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "engine/feed/FirstLine.h"
#include "engine/feed/ListenNowPlayingSource.h"
#include "engine/feed/TextDecoding.h"
#include "engine/feed/WebNowPlayingSource.h"

namespace
{
std::string DescribeName(const NowPlayingSourceName& name)
{
    switch (name.kind)
    {
    case NowPlayingSourceKind::Web:
        return WithoutCredentials(name.path);
    case NowPlayingSourceKind::ListenUdp:
    case NowPlayingSourceKind::ListenTcp:
    {
        const bool bracket = name.host.find(':') != std::string::npos;
        return std::string(name.kind == NowPlayingSourceKind::ListenUdp ? "listen:udp:"
                                                                         : "listen:tcp:") +
               (bracket ? "[" + name.host + "]" : name.host) + ":" + std::to_string(name.port);
    }
    case NowPlayingSourceKind::File:
        break;
    }
    return name.path;
}
}

std::unique_ptr<NetworkNowPlayingSource> NetworkNowPlayingSource::Create(
    const NowPlayingSourceName& name, const NetworkSourceOptions& options)
{
    switch (name.kind)
    {
    case NowPlayingSourceKind::Web:
        return std::make_unique<WebNowPlayingSource>(name, options);
    case NowPlayingSourceKind::ListenUdp:
    case NowPlayingSourceKind::ListenTcp:
        return std::make_unique<ListenNowPlayingSource>(name, options);
    case NowPlayingSourceKind::File:
        break;
    }
    return nullptr;
}

NetworkNowPlayingSource::NetworkNowPlayingSource(const NowPlayingSourceName& name,
                                                 const NetworkSourceOptions& options)
    : m_name(name), m_options(options), m_logName(DescribeName(name))
{
}

NetworkNowPlayingSource::~NetworkNowPlayingSource()
{
    // A derived class stops its worker in its own destructor, before its members go; this is
    // the last resort.
    Stop();
}

void NetworkNowPlayingSource::Start(Wake wake)
{
    Stop();
    m_wake = std::move(wake);
    if (pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        m_stopPipe[0] = m_stopPipe[1] = -1;
        Notice("The now-playing source " + m_logName + " cannot start: no pipe is left");
        return;
    }
    m_stopping = false;
    m_problem.clear();
    m_worker = std::thread([this] { Run(); });
}

void NetworkNowPlayingSource::Stop()
{
    if (m_worker.joinable())
    {
        m_stopping = true;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(m_stopPipe[1], &byte, 1);
        m_worker.join();
    }
    for (int& fd : m_stopPipe)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

bool NetworkNowPlayingSource::WaitFor(int milliseconds) const
{
    pollfd stop{StopDescriptor(), POLLIN, 0};
    while (!IsStopping())
    {
        const int ready = poll(&stop, 1, milliseconds);
        if (ready >= 0)
            break;
    }
    return !IsStopping();
}

std::optional<wxString> NetworkNowPlayingSource::TakeNewLine()
{
    std::optional<std::string> bytes;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        bytes = std::exchange(m_newLine, std::nullopt);
    }
    if (!bytes)
        return std::nullopt;
    if (bytes->size() > kFirstLineLimit)
    {
        bytes->resize(kFirstLineLimit);
        CutAtWholeUtf8Character(*bytes);
    }
    wxString line = DecodeNowPlayingLine(*bytes);
    BlankControlCharacters(line);
    line.Trim(true).Trim(false);
    return line;
}

std::vector<wxString> NetworkNowPlayingSource::TakeNotices()
{
    std::vector<std::string> notices;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        notices.swap(m_notices);
    }
    std::vector<wxString> lines;
    for (const std::string& notice : notices)
        lines.push_back(DecodeNowPlayingLine(notice));
    return lines;
}

void NetworkNowPlayingSource::Reset()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_newLine)
        m_newLine = m_lastLine;
}

void NetworkNowPlayingSource::Deliver(std::string bytes)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lastLine = bytes;
        m_newLine = std::move(bytes);
    }
    WakeFront();
}

void NetworkNowPlayingSource::SetProblem(const std::string& reason)
{
    if (reason == m_problem)
        return;
    const bool recovered = reason.empty();
    m_problem = reason;
    if (recovered)
        Notice("The now-playing source " + m_logName + " can be read again");
    else
        Notice("The now-playing source " + m_logName + " cannot be read (" + reason +
               "): the title on air stays until it can");
}

void NetworkNowPlayingSource::Notice(const std::string& line)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(line);
    }
    WakeFront();
}

void NetworkNowPlayingSource::WakeFront()
{
    if (m_wake)
        m_wake();
}
