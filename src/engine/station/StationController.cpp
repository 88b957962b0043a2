#include "engine/station/StationController.h"

#include <algorithm>
#include <utility>

#include "engine/feed/NowPlayingVisibility.h"
#include "engine/platform/Interruption.h"
#include "engine/station/StationTexts.h"

namespace
{
int DelaySeconds(const std::optional<RdsDelay>& delay)
{
    return delay ? delay->Seconds() : 0;
}

// What the encoder is told besides the title: a change in any of them is sent again at once.
bool SameTexts(const Settings& a, const Settings& b)
{
    return a.ps == b.ps && a.rt == b.rt && a.staticText == b.staticText &&
           a.sendCurrent == b.sendCurrent && a.sendToPs == b.sendToPs &&
           DelaySeconds(a.delay) == DelaySeconds(b.delay) && a.split == b.split &&
           a.charset == b.charset && a.identity == b.identity && a.messages == b.messages;
}
}

StationController::StationController(Attendance attendance) : m_attendance(attendance)
{
    m_unattended = attendance == Attendance::Nobody;
}

StationController::~StationController()
{
    StopNetworkSource();
}

void StationController::SetNowPlayingPath(const wxString& path)
{
    m_sourceName = path;
    MakeNetworkSource();
}

void StationController::SetNowPlayingNetwork(const NowPlayingNetworkSettings& network)
{
    if (network == m_networkSettings)
        return;
    m_networkSettings = network;
    if (m_network)
        MakeNetworkSource();
}

void StationController::MakeNetworkSource()
{
    StopNetworkSource();
    m_network.reset();
    const std::optional<NowPlayingSourceName> name =
        ParseNowPlayingSourceName(std::string(m_sourceName.utf8_str()));
    if (!name || !name->IsNetwork())
    {
        // A malformed network name was refused with its key; it is never taken for a file.
        m_monitor.SetPath(name ? m_sourceName : wxString());
        return;
    }
    m_monitor.SetPath(wxString());
    NetworkSourceOptions options;
    options.network = m_networkSettings;
    options.titleSplit = std::string(m_feedFormat.titleSplit.utf8_str());
    m_network = NetworkNowPlayingSource::Create(*name, options);
    if (IsConnected())
        StartNetworkSource();
}

void StationController::StartNetworkSource()
{
    if (m_network)
        m_network->Start(m_sourceWake);
}

void StationController::StopNetworkSource()
{
    if (m_network)
        m_network->Stop();
}

ConfigureResult StationController::Configure(const RunConfiguration& run)
{
    ConfigureResult result;
    const std::optional<RunConfiguration> before = std::exchange(m_configured, run);

    LinkSettings link;
    link.portName = run.settings.comPort;
    link.protocol = run.settings.protocol;
    link.delay = run.settings.delay;
    link.split = run.settings.split;
    link.charset = run.settings.charset;
    link.identity = run.settings.identity;
    link.uecp = run.settings.uecp;
    m_linkSettings = link;
    m_unattended = m_attendance == Attendance::Nobody || run.settings.unattended;
    const bool rtPlusWasOn = m_feedFormat.rtPlus;
    const bool splitChanged = m_feedFormat.titleSplit != run.settings.feedFormat.titleSplit;
    SetFeedFormat(run.settings.feedFormat);
    if (!before || run.nowPlayingPath != GetNowPlayingPath())
    {
        result.nowPlayingPathChanged = before.has_value();
        m_networkSettings = run.settings.nowPlayingNetwork;
        SetNowPlayingPath(run.nowPlayingPath);
        m_unseenError = 0;  // a new file is said of afresh
    }
    else if (m_network && splitChanged)
    {
        m_networkSettings = run.settings.nowPlayingNetwork;
        MakeNetworkSource();  // the split joins a page's artist and title
    }
    else
    {
        SetNowPlayingNetwork(run.settings.nowPlayingNetwork);
    }
    SetMessages(run.settings.messages, run.settings.rotateTitleSeconds);
    m_asRun.SetPath(run.settings.asRunLog);
    if (!before)
        return result;

    // The encoder would otherwise keep tagging whatever text comes next with the last song's
    // items. A station in the middle of a send (under its box) leaves it to that send's
    // successor, which says it before its RT.
    if (rtPlusWasOn && !m_feedFormat.rtPlus && m_state == ConnectionState::Connected)
    {
        m_link.Configure(m_linkSettings);
        m_link.StopRtPlus();
    }
    // A window's texts are its boxes', sent when the operator says.
    if (m_attendance == Attendance::Nobody && IsConnected() &&
        !SameTexts(run.settings, before->settings))
        RequestTextsSend();
    return result;
}

void StationController::SetFeedFormat(const FeedFormat& format)
{
    m_feedFormat = format;
    m_feedFormat.skipFilter.SetLog([this](const wxString& line) { m_warnings.push_back(line); });
    m_link.SetRtPlus(format.rtPlus);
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
    m_rotation.Restart();
    m_turnsHeld = false;
    m_state = ConnectionState::Connected;
    StartNetworkSource();
    if (m_network)
        m_network->Reset();
    return ConnectResult::Connected;
}

void StationController::Disconnect()
{
    StopNetworkSource();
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
    m_rotation.Restart();
    m_turnsHeld = false;
    m_textsPending = true;
    m_state = ConnectionState::Connected;
    StartNetworkSource();
    if (m_network)
        m_network->Reset();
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
    const SendOutcome outcome = m_link.Send(ps, rt);
    RecordAsRun(wxDateTime::Now(), ps, rt, std::nullopt);
    if (!IsSendFailure(outcome))
        m_turnsHeld = false;
    return outcome;
}

SendOutcome StationController::SendInProtocol(EncoderProtocol protocol, const wxString& ps,
                                              const wxString& rt)
{
    LinkSettings settings = m_linkSettings;
    settings.protocol = protocol;
    m_link.Configure(settings);
    const SendOutcome outcome = m_link.Send(ps, rt);
    RecordAsRun(wxDateTime::Now(), ps, rt, std::nullopt);
    if (!IsSendFailure(outcome))
        m_turnsHeld = false;
    return outcome;
}

SongTickResult StationController::Tick(const SongTickInput& input, const SongTickHooks& hooks)
{
    // A program told to stop starts no send.
    if (m_state != ConnectionState::Connected || IsInterruptionRequested())
        return {};
    const Clock::time_point now = hooks.now();
    const bool textsWerePending = m_textsPending;
    bool freshTitle = false;
    std::optional<SongSend> send = DecideSongSend(input, now, freshTitle);
    if (input.sendCurrent && m_rotation.HasMessages())
        send = RotateSend(std::move(send), freshTitle, textsWerePending, input, now,
                          hooks.wallTime());
    NoteNowPlayingVisibility(input.sendCurrent);
    if (!send)
    {
        SongTickResult quiet;
        quiet.warnings = std::exchange(m_warnings, {});
        return quiet;
    }

    // Busy until the end of the tick, whatever happens in between (a hook may throw): a box's
    // event loop must not start another tick or a new connection meanwhile.
    struct BusyWhile
    {
        ConnectionState& state;
        explicit BusyWhile(ConnectionState& s) : state(s) { state = ConnectionState::ConnectedBusy; }
        ~BusyWhile()
        {
            state = state == ConnectionState::DisconnectedBusy ? ConnectionState::Disconnected
                                                               : ConnectionState::Connected;
        }
    };
    BusyWhile busy(m_state);

    const bool wasFailing = HasFailureInForce();
    if (hooks.showTitle)
        hooks.showTitle(*send);
    m_link.Configure(m_linkSettings);
    const SendOutcome outcome = m_link.Send(send->ps, send->rt, send->rtTags, send->onlyTo);
    wxString box;
    if (send->attended)
    {
        box = DescribeSendFailureForBox(m_link.GetLastSendReport());
        if (!box.empty() && hooks.showBox)
            hooks.showBox(box);
    }
    const wxDateTime wallTime = hooks.wallTime();
    RecordAsRun(wallTime, send->ps, send->rt, send->rtTags);
    SongTickResult result =
        FinishSongSend(std::move(*send), outcome, hooks.now(), wallTime, wasFailing);
    result.box = box;
    result.warnings = std::exchange(m_warnings, {});
    return result;
}

void StationController::NoteNowPlayingVisibility(bool following)
{
    if (m_network)
    {
        for (wxString& notice : m_network->TakeNotices())
            m_warnings.push_back(std::move(notice));
        return;
    }
    // Only a station that follows the song looks at the file.
    const int error = following ? m_monitor.GetUnseenError() : 0;
    if (error == m_unseenError)
        return;
    if (error != 0)
        m_warnings.push_back(DescribeNowPlayingUnseenForLog(
            GetNowPlayingPath(), error, m_attendance == Attendance::Nobody));
    else
        m_warnings.push_back(DescribeNowPlayingSeenAgainForLog(GetNowPlayingPath()));
    m_unseenError = error;
}

std::optional<wxString> StationController::TakeNowPlayingLine()
{
    if (m_network)
        return m_network->TakeNewLine();
    return m_monitor.CheckForNewTitle(wxString());
}

SongSend StationController::MakeTitleSend(const std::optional<FeedText>& title,
                                          const SongTickInput& input) const
{
    SongSend send;
    send.hasTitle = title.has_value();
    send.title = title ? title->text : wxString();
    send.toPs = input.toPs;
    send.ps = title && input.toPs ? title->text : input.ps;
    send.rt = title && !input.toPs ? title->text : input.rt;
    send.attended = !m_unattended;
    if (title && !input.toPs)
        send.rtTags = title->rtTags;
    return send;
}

std::optional<SongSend> StationController::DecideSongSend(const SongTickInput& input,
                                                          Clock::time_point now,
                                                          bool& freshTitle)
{
    std::optional<FeedText> feed;
    if (input.sendCurrent)
    {
        // The line as it is (an empty one stays empty): the format and the filter decide when
        // the static text goes instead.
        if (const std::optional<wxString> line = TakeNowPlayingLine())
        {
            // A new title replaces one still waiting, and goes at once.
            feed = PrepareFeedText(*line, input.staticText, m_feedFormat, m_feedFormat.skipFilter);
            m_pending.reset();
            m_owingEncoders.clear();
            m_retryPause = std::chrono::milliseconds(0);
        }
        else if (m_pending && now >= m_retryAt)
        {
            feed = m_pending;
        }
    }
    freshTitle = feed.has_value();
    if (!feed)
    {
        // Texts waiting go after the pause of a failure in force, with the title on air.
        if (!m_textsPending || now < m_retryAt)
            return std::nullopt;
        if (input.sendCurrent)
            feed = m_onAir;
    }

    SongSend send = MakeTitleSend(feed, input);
    send.onlyTo = m_owingEncoders;
    m_textsPending = false;  // this send carries them
    return send;
}

SongTickResult StationController::FinishSongSend(SongSend send, SendOutcome outcome,
                                                 Clock::time_point now,
                                                 const wxDateTime& wallTime, bool wasFailing)
{
    SongTickResult result;
    result.outcome = outcome;
    if (outcome == SendOutcome::Interrupted)
    {
        // The program stops: the text stays owed, and there is nobody left to tell.
        if (send.hasTitle)
            m_pending = FeedText{send.title, send.rtTags};
        else
            m_textsPending = true;
        result.send = std::move(send);
        return result;
    }

    m_turnsHeld = IsSendFailure(outcome) && send.attended;
    if (!IsSendFailure(outcome))
    {
        if (send.hasTitle)
            m_onAir = FeedText{send.title, send.rtTags};
        m_pending.reset();
        m_owingEncoders.clear();
        m_retryPause = std::chrono::milliseconds(0);
        m_lastLogged.clear();
        result.status = {DescribeSongSend(outcome, wallTime),
                         send.messageNumber != 0
                             ? DescribeMessageOnAir(send.messageNumber, send.message)
                             : wxString()};
        if (outcome == SendOutcome::Sent)
        {
            result.logLine = wasFailing ? DescribeRecoveryForLog(send.ps, send.rt)
                                        : DescribeSentForLog(send.ps, send.rt);
            result.logPriority =
                wasFailing ? StationLogPriority::Notice : StationLogPriority::Info;
        }
        result.send = std::move(send);
        return result;
    }

    const PortProblem& problem = m_link.GetLastSendProblem();
    // With several encoders the words count and name those that failed.
    const SendReport& report = m_link.GetLastSendReport();
    const bool several = report.HasSeveralEncoders() && report.outcome == outcome;
    const wxString detail = DescribeLastFailure(outcome, several);
    if (send.attended)
    {
        result.status = {several ? DescribeEncodersFailed(report, wallTime)
                                 : DescribeSongSend(outcome, wallTime),
                         detail};
        result.send = std::move(send);
        return result;
    }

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
    if (line != m_lastLogged)
    {
        result.logLine = line;
        result.logPriority = StationLogPriority::Error;
    }
    m_lastLogged = line;
    result.status = {several ? DescribeEncodersFailed(report, wallTime)
                             : DescribeUnattendedFailure(outcome, wallTime, problem),
                     detail};
    result.send = std::move(send);
    return result;
}

SongStatus StationController::DescribeSendResult(SendOutcome outcome,
                                                 const wxDateTime& wallTime) const
{
    if (!IsSendFailure(outcome) || outcome == SendOutcome::Interrupted)
        return {DescribeOperatorSend(outcome, wallTime), wxString()};
    const SendReport& report = m_link.GetLastSendReport();
    const bool several = report.HasSeveralEncoders() && report.outcome == outcome;
    return {several ? DescribeEncodersFailed(report, wallTime)
                    : DescribeOperatorSend(outcome, wallTime),
            DescribeLastFailure(outcome, several)};
}

wxString StationController::DescribeLastFailure(SendOutcome outcome, bool several) const
{
    return several ? DescribeEncoderFailuresInFull(m_link.GetLastSendReport())
                   : DescribeFailureInFull(outcome, m_link.GetLastSendProblem());
}

void StationController::ScheduleRetry(Clock::time_point now)
{
    // A line held by the encoder blocks each try for its whole no-progress bound: trying at
    // every tick would leave the window answering only between tries.
    m_retryPause = m_retryPause.count() == 0 ? kFirstRetryPause
                                              : std::min(m_retryPause * 2, kLongestRetryPause);
    m_retryAt = now + m_retryPause;
}

void StationController::SetMessages(const std::vector<ScheduledMessage>& messages,
                                    int rotateTitleSeconds)
{
    if (messages == m_rotation.GetMessages() &&
        rotateTitleSeconds == m_rotation.GetTitleSeconds())
        return;
    const bool messageOnAir = m_rotation.GetSlot() != RtRotation::kTitle;
    m_rotation.SetMessages(messages, rotateTitleSeconds);
    if (messageOnAir && IsConnected())
        RequestTextsSend();
}

std::optional<SongSend> StationController::RotateSend(std::optional<SongSend> send,
                                                      bool freshTitle, bool textsWerePending,
                                                      const SongTickInput& input,
                                                      Clock::time_point now,
                                                      const wxDateTime& wallTime)
{
    const RtRotation::Step step =
        m_rotation.Advance(now, LocalClockAt(wallTime.GetTicks()), freshTitle);
    // A turn that comes during the pause after a failure waits for the retry, which then
    // carries whatever is on air by then. After a failure an operator was shown, the turns wait
    // for the next send that works (a new title, or one sent by hand): a box at every turn
    // would leave the window unusable while the encoder is away.
    const bool pausing = (HasFailureInForce() && now < m_retryAt) || m_turnsHeld;
    const int slot = m_rotation.GetSlot();
    if (slot == RtRotation::kTitle)
    {
        if (send || !step.changed || pausing)
            return send;
        // Back to the title (or the static text) after a message.
        SongSend title = MakeTitleSend(m_onAir, input);
        m_owingEncoders.clear();
        m_textsPending = false;
        return title;
    }

    // A message is on air. A new title kept off air by it waits as the title on air, for when
    // the title's turn comes.
    if (send && freshTitle && send->hasTitle)
    {
        m_onAir = FeedText{send->title, send->rtTags};
        m_pending.reset();
    }
    const bool owed = send && (textsWerePending || !freshTitle);
    if (!owed && (!step.changed || pausing))
        return std::nullopt;

    const ScheduledMessage& message = m_rotation.GetMessages()[static_cast<std::size_t>(slot)];
    const std::optional<FeedText> title = step.titleOffAir ? std::nullopt : m_onAir;
    SongSend out = MakeTitleSend(title, input);
    out.hasTitle = false;  // a failure owes the rotation's texts, not a title
    if (message.target == MessageTarget::Ps)
    {
        out.ps = message.text;
    }
    else
    {
        out.rt = message.text;
        out.rtTags.reset();  // RT+ items belong to the title: the encoder is told none runs
    }
    out.messageNumber = slot + 1;
    out.message = message.text;
    if (owed)
    {
        out.onlyTo = send->onlyTo;
    }
    else
    {
        m_owingEncoders.clear();
    }
    m_textsPending = false;
    return out;
}

bool StationController::RtPlusGoesOut() const
{
    // Only PIRA command lines carry the items.
    return m_feedFormat.rtPlus && m_linkSettings.protocol == EncoderProtocol::Pira;
}

void StationController::RecordAsRun(const wxDateTime& wallTime, const wxString& ps,
                                    const wxString& rt, const std::optional<RtPlusTags>& rtTags)
{
    const wxString warning = m_asRun.Record(wallTime, m_link.GetLastSendReport(), ps, rt,
                                            RtPlusGoesOut() ? rtTags : std::nullopt);
    if (!warning.empty())
        m_warnings.push_back(warning);
}

std::optional<StationController::Clock::duration> StationController::NextDueIn(
    Clock::time_point now, const wxDateTime& wallTime, bool fileWatched) const
{
    if (m_state != ConnectionState::Connected)
        return std::nullopt;
    std::optional<Clock::duration> due;
    const auto consider = [&](Clock::time_point at)
    {
        const Clock::duration in = std::max(at - now, Clock::duration::zero());
        if (!due || in < *due)
            due = in;
    };
    if (m_pending || m_textsPending)
        consider(m_retryAt);
    if (m_rotation.HasMessages())
    {
        if (const std::optional<Clock::time_point> end = m_rotation.SlotEndsAt())
            consider(*end);
        // A schedule turns at a minute of the local clock.
        const int second = wallTime.GetSecond();
        consider(now + std::chrono::seconds(60 - second) -
                 std::chrono::milliseconds(wallTime.GetMillisecond()));
    }
    if (!m_network && !fileWatched && !GetNowPlayingPath().empty())
        consider(now + std::chrono::milliseconds(kNowPlayingPollMs));
    return due;
}
