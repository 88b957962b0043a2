#include "engine/station/StationController.h"

#include <algorithm>
#include <utility>

#include "engine/station/StationTexts.h"

StationController::StationController(LogSink log) : m_log(std::move(log))
{
}

std::optional<FeedSkipError> StationController::SetFeedFormat(const FeedFormat& format)
{
    m_feedFormat = format;
    m_link.SetRtPlus(format.rtPlus);
    return m_feedSkip.Compile(format.skip);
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
    m_owingEncoders.clear();
    m_retryPause = std::chrono::milliseconds(0);
    m_link.ForgetIdentitySent();  // the first send of a connection tells the identity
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
    m_owingEncoders.clear();
    m_retryPause = std::chrono::milliseconds(0);
    m_retryAt = Clock::time_point();
    m_link.ForgetIdentitySent();
    m_textsPending = true;
    m_state = ConnectionState::Connected;
}

void StationController::RequestTextsSend()
{
    // New texts are owed to every encoder, with the title waiting if there is one.
    m_textsPending = true;
    m_owingEncoders.clear();
}

bool StationController::CanOpenPort()
{
    m_link.Configure(m_linkSettings);
    m_portChecks = m_link.CheckPorts();
    m_portProblem = FirstPortProblem(m_portChecks);
    return !m_portProblem.IsProblem();
}

SendOutcome StationController::Send(const wxString& ps, const wxString& rt)
{
    m_link.Configure(m_linkSettings);
    // Only the send of a fed title carries its RT+ items; any other RT stops them.
    const std::optional<RtPlusTags> tags = std::exchange(m_songRtTags, std::nullopt);
    return m_link.Send(ps, rt, tags, std::exchange(m_songTargets, {}));
}

SendOutcome StationController::SendInProtocol(EncoderProtocol protocol, const wxString& ps,
                                              const wxString& rt)
{
    LinkSettings settings = m_linkSettings;
    settings.protocol = protocol;
    m_link.Configure(settings);
    const std::optional<RtPlusTags> tags = std::exchange(m_songRtTags, std::nullopt);
    return m_link.Send(ps, rt, tags, std::exchange(m_songTargets, {}));
}

std::optional<SongSend> StationController::StartSongTick(const SongTickInput& input,
                                                         Clock::time_point now)
{
    if (m_state != ConnectionState::Connected)
        return std::nullopt;

    std::optional<FeedText> feed;
    if (input.sendCurrent)
    {
        // The line as it is (an empty one stays empty): the format and the filter decide when
        // the static text goes instead.
        if (const std::optional<wxString> line = m_monitor.CheckForNewTitle(wxString()))
        {
            // A new title replaces one still waiting, and goes at once.
            feed = PrepareFeedText(*line, input.staticText, m_feedFormat, m_feedSkip);
            m_pending.reset();
            m_owingEncoders.clear();
            m_retryPause = std::chrono::milliseconds(0);
        }
        else if (m_pending && now >= m_retryAt)
        {
            feed = m_pending;
        }
    }
    if (!feed)
    {
        // Texts waiting go after the pause of a failure in force, with the title on air.
        if (!m_textsPending || now < m_retryAt)
            return std::nullopt;
        if (input.sendCurrent)
            feed = m_onAir;
    }

    SongSend send;
    send.hasTitle = feed.has_value();
    send.title = feed ? feed->text : wxString();
    send.toPs = input.toPs;
    send.ps = send.hasTitle && input.toPs ? send.title : input.ps;
    send.rt = send.hasTitle && !input.toPs ? send.title : input.rt;
    send.attended = !m_unattended;
    if (send.hasTitle && !input.toPs)
        send.rtTags = feed->rtTags;
    send.onlyTo = m_owingEncoders;
    m_songRtTags = send.rtTags;
    m_songTargets = send.onlyTo;
    m_textsPending = false;  // this send carries them
    m_state = ConnectionState::ConnectedBusy;
    return send;
}

SongStatus StationController::FinishSongTick(const SongSend& send, SendOutcome outcome,
                                             Clock::time_point now, const wxDateTime& wallTime)
{
    m_songRtTags.reset();
    m_songTargets.clear();
    if (m_state == ConnectionState::ConnectedBusy)
        m_state = ConnectionState::Connected;
    else if (m_state == ConnectionState::DisconnectedBusy)
        m_state = ConnectionState::Disconnected;

    if (!IsSendFailure(outcome))
    {
        if (send.hasTitle)
            m_onAir = FeedText{send.title, send.rtTags};
        m_pending.reset();
        m_owingEncoders.clear();
        m_retryPause = std::chrono::milliseconds(0);
        m_lastLogged.clear();
        return {DescribeSongSend(outcome, wallTime), wxString()};
    }
    const PortProblem& problem = m_link.GetLastSendProblem();
    // With several encoders the words count and name those that failed; the report is this
    // send's when it ended as the front end says.
    const SendReport& report = m_link.GetLastSendReport();
    const bool several = report.HasSeveralEncoders() && report.outcome == outcome;
    const wxString detail = several ? DescribeEncoderFailuresInFull(report)
                                    : DescribeFailureInFull(outcome, problem);
    if (send.attended)
        return {several ? DescribeEncodersFailed(report, wallTime)
                        : DescribeSongSend(outcome, wallTime),
                detail};

    // Nobody is there to answer a box: the status text and the log say what failed, and the
    // title is tried again later, until it goes out or a newer one replaces it.
    if (send.hasTitle)
        m_pending = FeedText{send.title, send.rtTags};
    else
        m_textsPending = true;
    ScheduleRetry(now);
    m_owingEncoders.clear();
    if (several)
        for (const EncoderSendResult& encoder : report.Failed())
            m_owingEncoders.push_back(encoder.portName);
    const wxString line =
        several          ? DescribeEncodersRetryForLog(report, send.hasTitle ? &send.title : nullptr)
        : send.hasTitle ? DescribeRetryForLog(outcome, send.title, problem)
                        : DescribeTextsRetryForLog(outcome, problem);
    if (line != m_lastLogged && m_log)
        m_log(line);
    m_lastLogged = line;
    return {several ? DescribeEncodersFailed(report, wallTime)
                    : DescribeUnattendedFailure(outcome, wallTime, problem),
            detail};
}

void StationController::ScheduleRetry(Clock::time_point now)
{
    // A line held by the encoder blocks each try for its whole no-progress bound: trying at
    // every tick would leave the window answering only between tries.
    m_retryPause = m_retryPause.count() == 0 ? kFirstRetryPause
                                              : std::min(m_retryPause * 2, kLongestRetryPause);
    m_retryAt = now + m_retryPause;
}
