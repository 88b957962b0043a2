#include "service/ServiceApp.h"

#include <csignal>
#include <cstdio>

#include <wx/log.h>

#include "engine/platform/HostLookup.h"
#include "engine/config/ServiceConfiguration.h"
#include "engine/feed/NowPlayingSourceName.h"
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
    s_earlyExit =
        AnswerCommandLine("telviod", ReadServiceCommandLine(parser, m_options, error), error);
    return !s_earlyExit;
}

bool ServiceApp::OnCmdLineHelp(wxCmdLineParser& parser)
{
    s_earlyExit = AnswerHelp(parser);
    return false;
}

bool ServiceApp::OnCmdLineError(wxCmdLineParser&)
{
    s_earlyExit = AnswerCommandLineError("telviod");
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
        // One line for each thing refused, each with the program's name. A line may quote a
        // value of the file's: never its control characters raw.
        for (const wxString& line : wxSplit(error, '\n', '\0'))
            std::fprintf(stderr, "telviod: %s\n", MakeLogLine(line).c_str());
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
                 wxString::Format("Started: port %s, now-playing source %s, configuration %s",
                                  run->settings.comPort,
                                  wxString::FromUTF8(WithoutCredentials(
                                      std::string(run->nowPlayingPath.utf8_str()))),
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
            for (const wxString& line : wxSplit(error, '\n', '\0'))
                m_log->Write(LogPriority::Error,
                             "Configuration not reloaded, the old one stays: " + line);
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
