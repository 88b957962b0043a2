#include "service/StationService.h"

#include "engine/platform/Interruption.h"
#include "service/SystemdNotifier.h"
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
           a.sendCurrent == b.sendCurrent && a.sendToPs == b.sendToPs && DelaySeconds(a.delay) == DelaySeconds(b.delay) &&
           a.split == b.split && a.charset == b.charset;
}
}

StationService::StationService(ServiceLog& log)
    : m_log(log),
      m_station(
          [this](const wxString& line)
          {
              // The controller logs a failure once while it repeats.
              m_log.Write(LogPriority::Error, line);
              SetStatus(line);
          }),
      m_timer(this)
{
    Bind(wxEVT_TIMER, &StationService::OnTimer, this);
}

StationService::~StationService()
{
    Stop();
}

void StationService::Start(const RunConfiguration& run)
{
    ApplyConfiguration(run);
    m_station.ConnectUnattended();
    m_timer.Start(kNowPlayingPollMs, wxTIMER_CONTINUOUS);
    WatchNowPlaying();
    // From the loop: the service is ready before its first send, which can take seconds.
    CallAfter([this] { CheckNowPlaying(); });
}

void StationService::Reload(const RunConfiguration& run)
{
    const bool textsChanged = !SameTexts(run.settings, m_run.settings);
    const bool fileChanged = run.nowPlayingPath != m_run.nowPlayingPath;
    ApplyConfiguration(run);
    if (fileChanged)
        WatchNowPlaying();
    if (textsChanged)
        m_station.RequestTextsSend();
    CheckNowPlaying();
}

void StationService::Stop()
{
    m_timer.Stop();
    m_songWatch.Stop();
    m_station.Disconnect();
}

void StationService::ApplyConfiguration(const RunConfiguration& run)
{
    m_run = run;
    // The window's link settings, from the same keys.
    LinkSettings link;
    link.portName = run.settings.comPort;
    link.protocol = run.settings.protocol;
    link.delay = run.settings.delay;
    link.split = run.settings.split;
    link.charset = run.settings.charset;
    link.identity = run.settings.identity;
    link.uecp = run.settings.uecp;
    m_station.SetLinkSettings(link);
    m_station.SetFeedFormat(run.settings.feedFormat);  // checked when the file was read
    if (run.nowPlayingPath != m_station.GetNowPlayingPath())
        m_station.SetNowPlayingPath(run.nowPlayingPath);
}

void StationService::WatchNowPlaying()
{
    // The poll stays in any case, for a folder that cannot be watched.
    m_songWatch.Start(m_run.nowPlayingPath, [this] { CheckNowPlaying(); });
}

void StationService::OnTimer(wxTimerEvent&)
{
    CheckNowPlaying();
}

void StationService::CheckNowPlaying()
{
    if (IsInterruptionRequested())
        return;
    SongTickInput input;
    input.sendCurrent = m_run.settings.sendCurrent;
    input.toPs = m_run.settings.sendToPs;
    input.ps = m_run.settings.ps;
    input.rt = m_run.settings.rt;
    input.staticText = m_run.settings.staticText;

    const std::optional<SongSend> song =
        m_station.StartSongTick(input, StationController::Clock::now());
    if (!song)
        return;

    const bool wasFailing = m_station.HasFailureInForce();
    const SendOutcome outcome = m_station.Send(song->ps, song->rt);
    // Told to stop in the middle of the send: the signal's handler ends the run; the
    // interrupted send is no failure to log.
    if (outcome == SendOutcome::Interrupted)
        return;
    m_station.FinishSongTick(*song, outcome, StationController::Clock::now(),
                             wxDateTime::Now());
    if (IsSendFailure(outcome))
        return;
    if (wasFailing)
    {
        const wxString line = DescribeRecoveryForLog(song->ps, song->rt);
        m_log.Write(LogPriority::Notice, line);
        SetStatus(line);
        return;
    }
    const wxString line = DescribeSentForLog(song->ps, song->rt);
    m_log.Write(LogPriority::Info, line);
    SetStatus(line);
}

void StationService::SetStatus(const wxString& status)
{
    m_status = status;
    SystemdNotifier::Status(status);
}
