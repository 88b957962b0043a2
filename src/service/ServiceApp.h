#pragma once

#include <memory>
#include <optional>

#include <wx/app.h>
#include <wx/timer.h>

#include "engine/config/ServiceCommandLine.h"
#include "service/ServiceLog.h"
#include "service/SignalPipe.h"
#include "service/StationService.h"

// The service: no window, the console event loop, the station driven from a timer and the
// now-playing file's watch; signals and the service manager's notify protocol around it.
class ServiceApp : public wxAppConsole
{
public:
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;
    bool OnInit() override;
    int OnExit() override;

    // The status of a run that ended before its loop (help, version, a refused command line
    // or configuration).
    static std::optional<int> GetEarlyExit() { return s_earlyExit; }

private:
    std::optional<RunConfiguration> LoadConfiguration(wxString& error) const;
    wxString ConfigurationPath() const;
    void OnSignal(int signal);
    void OnWatchdog(wxTimerEvent& event);

    static std::optional<int> s_earlyExit;

    ServiceOptions m_options;
    std::unique_ptr<ServiceLog> m_log;
    std::unique_ptr<StationService> m_station;
    SignalPipe m_signals;
    wxTimer m_watchdog;
};
