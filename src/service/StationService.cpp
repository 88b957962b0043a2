#include "service/StationService.h"

#include <wx/filename.h>

#include "engine/platform/NotifiedFileSystem.h"
#include "service/SystemdNotifier.h"

namespace
{
LogPriority ToLogPriority(StationLogPriority priority)
{
    switch (priority)
    {
    case StationLogPriority::Error:
        return LogPriority::Error;
    case StationLogPriority::Notice:
        return LogPriority::Notice;
    case StationLogPriority::Info:
        break;
    }
    return LogPriority::Info;
}
}

StationService::StationService(ServiceLog& log)
    : m_log(log), m_station(Attendance::Nobody), m_timer(this)
{
    Bind(wxEVT_TIMER, &StationService::OnTimer, this);
    // A network source's thread asks for a tick; the tick runs in the event loop.
    m_station.SetNowPlayingWake([this] { CallAfter([this] { CheckNowPlaying(); }); });
}

StationService::~StationService()
{
    Stop();
}

void StationService::Start(const RunConfiguration& run)
{
    m_run = run;
    m_station.Configure(run);  // a bad filter was refused when the file was read
    m_station.ConnectUnattended();
    WatchNowPlaying();
    // From the loop: the service is ready before its first send, which can take seconds.
    CallAfter([this] { CheckNowPlaying(); });
}

void StationService::Reload(const RunConfiguration& run)
{
    m_run = run;
    if (m_station.Configure(run).nowPlayingPathChanged)
        WatchNowPlaying();
    CheckNowPlaying();
}

void StationService::Stop()
{
    m_timer.Stop();
    m_songWatch.Stop();
    m_station.Disconnect();
}

void StationService::WatchNowPlaying()
{
    // A network source wakes the service itself.
    m_fileWatched = false;
    if (!m_station.IsNowPlayingFile())
    {
        m_songWatch.Stop();
        return;
    }
    // A folder that cannot be watched, or whose writes come from elsewhere, is polled
    // (NextDueIn).
    m_fileWatched = m_songWatch.Start(m_run.nowPlayingPath, [this] { CheckNowPlaying(); }) &&
                    AreChangesNotifiedIn(std::string(
                        wxFileName(m_run.nowPlayingPath).GetPath().fn_str()));
}

void StationService::OnTimer(wxTimerEvent&)
{
    CheckNowPlaying();
}

void StationService::CheckNowPlaying()
{
    SongTickInput input;
    input.sendCurrent = m_run.settings.sendCurrent;
    input.toPs = m_run.settings.sendToPs;
    input.ps = m_run.settings.ps;
    input.rt = m_run.settings.rt;
    input.staticText = m_run.settings.staticText;

    const SongTickResult result = m_station.Tick(input);
    ScheduleNextTick();
    for (const wxString& warning : result.warnings)
    {
        m_log.Write(LogPriority::Warning, warning);
        SetStatus(warning);
    }
    if (result.logLine.empty())
        return;
    m_log.Write(ToLogPriority(result.logPriority), result.logLine);
    SetStatus(result.logLine);
}

void StationService::ScheduleNextTick()
{
    const std::optional<StationController::Clock::duration> due =
        m_station.NextDueIn(StationController::Clock::now(), wxDateTime::Now(), m_fileWatched);
    if (!due)
    {
        m_timer.Stop();
        return;
    }
    // Rounded up, so the tick does not come a moment early and find nothing due yet.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due).count();
    m_timer.StartOnce(static_cast<int>(std::max<long long>(1, ms)));
}

void StationService::SetStatus(const wxString& status)
{
    m_status = status;
    SystemdNotifier::Status(status);
}
