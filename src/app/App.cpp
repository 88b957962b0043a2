#include "app/App.h"
#include "engine/settings/ApplicationIdentity.h"

#include <cstdio>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/generic/msgdlgg.h>
#include <wx/log.h>

#include "app/StartupReport.h"
#include "desktop/HelpBook.h"
#include "engine/languages/CatalogCheck.h"
#include "engine/languages/HelpBookPath.h"
#include "engine/languages/LanguageSetup.h"
#include "engine/languages/StartLanguage.h"
#include "engine/platform/InstalledLocales.h"
#include "engine/platform/XdgConfigFolders.h"
#include "engine/settings/Settings.h"
#include "engine/settings/SettingsFile.h"
#include "engine/station/HostSearchText.h"
#include "ui/MainFrame.h"
#include "ui/SettingsReadError.h"

App& wxGetApp()
{
    return *static_cast<App*>(wxApp::GetInstance());
}

std::optional<int> App::s_commandLineExit;

App::App() : m_language(wxLANGUAGE_UNKNOWN), m_help(nullptr)
{
}

void App::OnInitCmdLine(wxCmdLineParser& parser)
{
    DescribeCommandLine(parser);
}

bool App::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxString error;
    s_commandLineExit =
        ::AnswerCommandLine("telvio", ReadCommandLine(parser, m_commandLine, error), error);
    return !s_commandLineExit;
}

bool App::OnCmdLineHelp(wxCmdLineParser& parser)
{
    s_commandLineExit = AnswerHelp(parser);
    return false;
}

bool App::OnCmdLineError(wxCmdLineParser&)
{
    s_commandLineExit = AnswerCommandLineError("telvio");
    return false;
}

bool App::Initialize(int& argc, wxChar** argv)
{
    // Help, the version and a refused option need no display. When the toolkit cannot open
    // one, the command line is still answered, and only a command line that would have started
    // the window gets the toolkit's complaint.
    bool started;
    {
        wxLogNull quiet;
        started = wxApp::Initialize(argc, argv);
    }
    if (!started && AnswerCommandLine(argc, argv))
        std::fputs("Unable to initialize GTK+, is DISPLAY set properly?\n", stderr);
    return started;
}

bool App::AnswerCommandLine(int argc, wxChar** argv)
{
    // The command line's own messages (an unknown option) go to standard error, not a box.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxCmdLineParser parser(argc, argv);
    OnInitCmdLine(parser);
    switch (parser.Parse(false))
    {
    case -1:
        return OnCmdLineHelp(parser);
    case 0:
        return OnCmdLineParsed(parser);
    default:
        return OnCmdLineError(parser);
    }
}

bool App::OnInit()
{
    if (!AnswerCommandLine(argc, argv))
        return false;

    // The toolkit's own errors and warnings (a missing catalog, a locale the system lacks)
    // would each pop up a box; the program reports what matters itself.
    wxLog::SetLogLevel(wxLOG_FatalError);

    // Both names must be set before the configuration object is first used: they place it.
    SetApplicationIdentity(*this);

    // Telvio.conf is read here, once, rather than by the toolkit on first use, so that a file
    // that is there but cannot be read is reported, and a NUL byte in it costs no line.
    SettingsFileState settingsState;
    std::unique_ptr<wxFileConfig> store = OpenSettingsFile(GetSettingsFilePath(), settingsState);
    if (settingsState == SettingsFileState::Missing)
        SetNewInstallationDefaults(*store);
    m_run = MakeRunConfiguration(*store, m_commandLine);

    // The language first: every box from here on speaks it.
    const wxString dir = wxFileName(GetExecutablePath()).GetPath(wxPATH_GET_VOLUME);
    wxLocale::AddCatalogLookupPathPrefix(dir + "/Lang");
    m_language = SetUpLanguage(m_locale, ChooseStartLanguage(m_run.settings.language, dir), dir,
                               IsLocaleInstalled);

    if (!IsOnlyInstance())
        return false;

    if (!m_run.HasNowPlayingSource())
    {
        // Not wxMessageBox: the native box leaves the caption "Message", the toolkit's default,
        // off its title; the generic box shows it as the title and accessible name.
        wxGenericMessageDialog box(nullptr,
                                   wxGetTranslation("Aircue is not installed or it is installed "
                                                    "incorrectly.\nPlease, install it before "
                                                    "using this program."),
                                   "Message", wxOK | wxCENTRE | wxICON_INFORMATION);
        box.SetExtendedMessage(DescribeHostSearch(GetUserConfigFolder(), GetSystemConfigFolders()));
        box.ShowModal();
        return false;
    }

    delete wxConfigBase::Set(store.release());

    // The pack folder carries the language table's canonical name ("es"), as the Language menu
    // lists it; the locale's own name can be longer ("es_ES" in the 3.2 series).
    const wxLanguageInfo* inForce = wxLocale::GetLanguageInfo(m_language);
    m_help = new HelpBookController;
    m_help->SetBook(FindHelpBook(dir, inForce ? inForce->CanonicalName : wxString()));

    MainFrame* frame = new MainFrame(nullptr, wxID_ANY, "Telvio", wxDefaultPosition,
                                     wxSize(400, 369), wxDEFAULT_FRAME_STYLE, MakeFrameSetup());
    frame->Show(true);
    // Asked once the window is up, in the background, so that F1 soon knows which viewer a
    // user can read; the start-up does not wait for the bus.
    CallAfter([this] { m_screenReader.Start(); });
    if (settingsState == SettingsFileState::Unreadable)
        frame->CallAfter([] { ShowSettingsNotRead(GetSettingsFilePath()); });

    // For checking an installation: what the start found, on standard output.
    if (m_commandLine.reportStartup)
    {
        std::fputs(DescribeStartup(m_language, *frame, *m_help).utf8_str(), stdout);
        std::fflush(stdout);
    }
    return true;
}

bool App::IsOnlyInstance()
{
    // Without a folder of its own for the lock (one another user made in /tmp), the program runs
    // unguarded, as when no lock could be made at all.
    std::string error;
    const std::string folder = PrepareInstanceLockFolder(error);
    if (folder.empty() ||
        m_instance.Acquire(folder, "telvio-" + wxGetUserId().utf8_string() + ".lock") !=
            InstanceLock::Result::HeldElsewhere)
        return true;

    wxMessageBox(wxGetTranslation("Telvio is already running."), "Telvio",
                 wxOK | wxICON_INFORMATION);
    s_commandLineExit = 0;
    return false;
}

void App::SetHelpController(HelpBookController* help)
{
    delete m_help;
    m_help = help;
}

int App::OnExit()
{
    SetHelpController(nullptr);
    return wxApp::OnExit();
}
