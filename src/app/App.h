#pragma once

#include <memory>
#include <optional>

#include <wx/wx.h>
#include <wx/intl.h>

#include "engine/config/CommandLine.h"
#include "engine/config/RunConfiguration.h"
#include "engine/platform/InstanceLock.h"
#include "desktop/ScreenReaderWatch.h"
#include "ui/MainFrame.h"

class HelpBookController;

// Brings the program up (host check, locale, help, main window) and takes it down.
class App : public wxApp
{
public:
    App();

    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;

    wxLocale& GetLocale() { return m_locale; }
    // The language this run is in (the Language menu marks it); wxLANGUAGE_UNKNOWN before the
    // start and when the stored choice could not be taken up.
    int GetLanguage() const { return m_language; }
    void SetLanguage(int language) { m_language = language; }
    HelpBookController* GetHelpController() { return m_help; }
    // Takes the controller over, deleting the one held before.
    void SetHelpController(HelpBookController* help);
    // What the window is built with: this run's configuration, the help, the screen reader.
    MainFrameSetup MakeFrameSetup() { return MainFrameSetup{m_run, m_help, &m_screenReader}; }

    // What this run's command line set.
    const CommandLineOptions& GetCommandLine() const { return m_commandLine; }
    void SetCommandLine(const CommandLineOptions& options) { m_commandLine = options; }

    // What the start decided, once: the window and the station take their settings from it.
    void SetRunConfiguration(const RunConfiguration& run) { m_run = run; }

    // The exit status chosen when the program ended before the window (help, version, a
    // refused option, another copy already running); nothing otherwise.
    static std::optional<int> GetCommandLineExit() { return s_commandLineExit; }

private:
    // Answers the command line with the parser the toolkit would use: false when it ends the
    // program (help, version, a refused option), having said so.
    bool AnswerCommandLine(int argc, wxChar** argv);

    // False (having said so) when this user already runs the window: two windows would feed
    // the same port, sending each title twice or failing each other's sends.
    bool IsOnlyInstance();

    InstanceLock m_instance;
    wxLocale m_locale;
    int m_language;
    HelpBookController* m_help;
    ScreenReaderWatch m_screenReader;
    CommandLineOptions m_commandLine;
    RunConfiguration m_run;
    static std::optional<int> s_commandLineExit;
};

wxDECLARE_APP(App);

// The full path of the running executable, asked of the system once per run.
wxString GetExecutablePath();
