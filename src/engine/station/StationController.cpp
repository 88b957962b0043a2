#include "station/StationController.h"

#include <algorithm>

#include "station/StationTexts.h"

StationController::StationController(LogSink log) : m_log(std::move(log))
{
}

bool StationController::IsConnected() const
{
    return m_state == ConnectionState::Connected || m_state == ConnectionState::ConnectedBusy;
}

bool StationController::IsBusy() const
{
    return m_state == ConnectionState::ConnectedBusy ||
           m_state == ConnectionState::DisconnectedBusy;
}

StationController::ConnectResult StationController::Connect()
{
    if (IsBusy())
        return ConnectResult::Busy;
    if (IsConnected())
        return ConnectResult::Connected;
    if (!CanOpenPort())
        return ConnectResult::PortNotOpened;

    m_monitor.Reset();
    m_pending.reset();
    m_retryPause = std::chrono::milliseconds(0);
    m_state = ConnectionState::Connected;
    return ConnectResult::Connected;
}

void StationController::Disconnect()
{
    if (m_state == ConnectionState::Connected)
        m_state = ConnectionState::Disconnected;
    else if (m_state == ConnectionState::ConnectedBusy)
        m_state = ConnectionState::DisconnectedBusy;
}

void StationController::ConnectUnattended()
{
    if (IsBusy())
        return;
    m_unattended = true;
    m_monitor.Reset();
    m_pending.reset();
    m_retryPause = std::chrono::milliseconds(0);
    m_retryAt = Clock::time_point();
    m_textsPending = true;
    m_state = ConnectionState::Connected;
}

bool StationController::CanOpenPort()
{
    m_link.Configure(m_linkSettings);
    return m_link.CanOpenPort();
}

SendOutcome StationController::Send(const wxString& ps, const wxString& rt)
{
    m_link.Configure(m_linkSettings);
    return m_link.Send(ps, rt);
}

SendOutcome StationController::SendInProtocol(EncoderProtocol protocol, const wxString& ps,
                                              const wxString& rt)
{
    LinkSettings settings = m_linkSettings;
    settings.protocol = protocol;
    m_link.Configure(settings);
    return m_link.Send(ps, rt);
}

std::optional<SongSend> StationController::StartSongTick(const SongTickInput& input,
                                                         Clock::time_point now)
{
    if (m_state != ConnectionState::Connected)
        return std::nullopt;

    std::optional<wxString> title;
    if (input.sendCurrent)
    {
        title = m_monitor.CheckForNewTitle(input.staticText);
        if (title)
        {
            // A new title replaces one still waiting, and goes at once.
            m_pending.reset();
            m_retryPause = std::chrono::milliseconds(0);
        }
        else if (m_pending && now >= m_retryAt)
        {
            title = m_pending;
        }
    }
    if (!title)
    {
        // Texts waiting go after the pause of a failure in force, with the title on air.
        if (!m_textsPending || now < m_retryAt)
            return std::nullopt;
        if (input.sendCurrent)
            title = m_onAir;
    }

    SongSend send;
    send.hasTitle = title.has_value();
    send.title = title.value_or(wxString());
    send.toPs = input.toPs;
    send.ps = send.hasTitle && input.toPs ? send.title : input.ps;
    send.rt = send.hasTitle && !input.toPs ? send.title : input.rt;
    send.attended = !m_unattended;
    m_textsPending = false;  // this send carries them
    m_state = ConnectionState::ConnectedBusy;
    return send;
}

wxString StationController::FinishSongTick(const SongSend& send, SendOutcome outcome,
                                           Clock::time_point now, const wxDateTime& wallTime)
{
    if (m_state == ConnectionState::ConnectedBusy)
        m_state = ConnectionState::Connected;
    else if (m_state == ConnectionState::DisconnectedBusy)
        m_state = ConnectionState::Disconnected;

    if (!IsSendFailure(outcome))
    {
        if (send.hasTitle)
            m_onAir = send.title;
        m_pending.reset();
        m_retryPause = std::chrono::milliseconds(0);
        m_lastLogged.clear();
        return DescribeSongSend(outcome, wallTime);
    }
    if (send.attended)
        return DescribeSongSend(outcome, wallTime);

    // Nobody is there to answer a box: the status text and the log say what failed, and the
    // title is tried again later, until it goes out or a newer one replaces it.
    if (send.hasTitle)
        m_pending = send.title;
    else
        m_textsPending = true;
    ScheduleRetry(now);
    const wxString line = send.hasTitle ? DescribeRetryForLog(outcome, send.title)
                                        : DescribeTextsRetryForLog(outcome);
    if (line != m_lastLogged && m_log)
        m_log(line);
    m_lastLogged = line;
    return DescribeUnattendedFailure(outcome, wallTime);
}

void StationController::ScheduleRetry(Clock::time_point now)
{
    // A line held by the encoder blocks each try for its whole no-progress bound: trying at
    // every tick would leave the window answering only between tries.
    m_retryPause = m_retryPause.count() == 0 ? kFirstRetryPause
                                              : std::min(m_retryPause * 2, kLongestRetryPause);
    m_retryAt = now + m_retryPause;
}
