#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include "engine/config/RunConfiguration.h"
#include "engine/feed/SongFileWatch.h"
#include "service/ServiceLog.h"
#include "engine/station/StationController.h"

// The service's station: the controller driven as the window drives it (the same link
// settings, the same song tick, the same sends), with nobody to answer, from a poll timer and
// the now-playing file's watch. It logs each change of state once and tells the service
// manager what is on air or what failed.
class StationService : public wxEvtHandler
{
public:
    explicit StationService(ServiceLog& log);
    ~StationService() override;

    // Takes the configuration and starts: the texts or the current title go out at once, and
    // a port that will not open is tried again until it does.
    void Start(const RunConfiguration& run);

    // A new configuration while running: changed texts go out at once, a changed port or
    // protocol serves from the next send.
    void Reload(const RunConfiguration& run);

    void Stop();

    // The last title or texts sent, or the failure in force, for the service manager.
    const wxString& GetStatus() const { return m_status; }

    // One song tick; the timer and the watch call it.
    void CheckNowPlaying();

private:
    void WatchNowPlaying();
    // Sleeps until the station next has work (a retry, a file's poll when it cannot be
    // watched): the timer is one-shot, and the watch and a network source wake the loop.
    void ScheduleNextTick();
    void SetStatus(const wxString& status);
    void OnTimer(wxTimerEvent& event);

    ServiceLog& m_log;
    StationController m_station;
    RunConfiguration m_run;
    wxTimer m_timer;
    SongFileWatch m_songWatch;
    bool m_fileWatched = false;
    wxString m_status;
};
