#include "service/ServiceApp.h"

#include <csignal>
#include <cstdio>

#include <wx/log.h>

#include "engine/platform/HostLookup.h"
#include "service/ServiceConfiguration.h"
#include "service/SystemdNotifier.h"
#include "engine/settings/ApplicationIdentity.h"
#include "engine/settings/Settings.h"

std::optional<int> ServiceApp::s_earlyExit;

void ServiceApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    DescribeServiceCommandLine(parser);
}

bool ServiceApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxString error;
    switch (ReadServiceCommandLine(parser, m_options, error))
    {
    case ServiceCommandLineAction::Start:
        return true;
    case ServiceCommandLineAction::ShowVersion:
        std::printf("%s\n", VersionText().utf8_string().c_str());
        s_earlyExit = 0;
        return false;
    case ServiceCommandLineAction::Refuse:
        break;
    }
    std::fprintf(stderr, "telviod: %s\n", error.utf8_string().c_str());
    s_earlyExit = kBadCommandLineStatus;
    return false;
}

bool ServiceApp::OnCmdLineHelp(wxCmdLineParser& parser)
{
    std::fputs(parser.GetUsageString().utf8_string().c_str(), stdout);
    s_earlyExit = 0;
    return false;
}

bool ServiceApp::OnCmdLineError(wxCmdLineParser&)
{
    std::fputs("Try 'telviod --help'.\n", stderr);
    s_earlyExit = kBadCommandLineStatus;
    return false;
}

wxString ServiceApp::ConfigurationPath() const
{
    return m_options.configPath.empty() ? GetSettingsFilePath() : m_options.configPath;
}

std::optional<RunConfiguration> ServiceApp::LoadConfiguration(wxString& error) const
{
    return LoadServiceConfiguration(ConfigurationPath(), m_options.run, LookUpHost(), error);
}

bool ServiceApp::OnInit()
{
    // The command line's own messages go to standard error; the toolkit's log stays quiet.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxLog::EnableLogging(false);
    SetApplicationIdentity(*this);
    if (!wxAppConsole::OnInit())
        return false;

    wxString error;
    const std::optional<RunConfiguration> run = LoadConfiguration(error);
    if (!run)
    {
        std::fprintf(stderr, "telviod: %s\n", error.utf8_string().c_str());
        s_earlyExit = kBadConfigurationStatus;
        return false;
    }

    m_log = std::make_unique<ServiceLog>(ChooseLogDestination(m_options.foreground));
    if (!m_signals.Start([this](int signal) { OnSignal(signal); }))
    {
        std::fputs("telviod: cannot catch signals\n", stderr);
        s_earlyExit = 1;
        return false;
    }
    m_log->Write(LogPriority::Notice,
                 wxString::Format("Started: port %s, now-playing file %s, configuration %s",
                                  run->settings.comPort, run->nowPlayingPath,
                                  ConfigurationPath()));
    m_station = std::make_unique<StationService>(*m_log);
    m_station->Start(*run);
    SystemdNotifier::Ready("Started");

    if (const auto period = SystemdNotifier::WatchdogPeriod())
    {
        m_watchdog.Bind(wxEVT_TIMER, &ServiceApp::OnWatchdog, this);
        m_watchdog.Start(static_cast<int>(period->count()), wxTIMER_CONTINUOUS);
    }
    return true;
}

void ServiceApp::OnWatchdog(wxTimerEvent&)
{
    SystemdNotifier::Watchdog();
}

void ServiceApp::OnSignal(int signal)
{
    if (signal == SIGHUP)
    {
        SystemdNotifier::Reloading();
        wxString error;
        const std::optional<RunConfiguration> run = LoadConfiguration(error);
        if (!run)
        {
            m_log->Write(LogPriority::Error,
                         "Configuration not reloaded, the old one stays: " + error);
        }
        else
        {
            m_log->Write(LogPriority::Notice,
                         "Configuration reloaded from " + ConfigurationPath());
            m_station->Reload(*run);
        }
        SystemdNotifier::Reloaded();
        return;
    }
    m_log->Write(LogPriority::Notice, "Stopping");
    SystemdNotifier::Stopping();
    m_watchdog.Stop();
    m_station->Stop();
    ExitMainLoop();
}

int ServiceApp::OnExit()
{
    // The loop's sources and timers go before the toolkit that holds them.
    m_watchdog.Stop();
    m_station.reset();
    m_signals.Stop();
    return wxAppConsole::OnExit();
}
