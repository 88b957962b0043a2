// The program's own start-up and shutdown (App::OnInit and App::OnExit), with and without the
// host playout program installed. CTest runs each test in a process of its own, which matters
// here: a successful start initialises the application's one locale.
#include <cstdlib>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/App.h"
#include "desktop/HelpBook.h"
#include "support/GuiTestSupport.h"

namespace
{
using StartupTest = GuiTest;

// The toolkit's part of the shutdown stops settings from being created on demand for the rest
// of the process, which would break every later test in it; so shutdowns run in a child
// process, which reports by its exit code.
void RunShutdownInChild()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

[[noreturn]] void ShutDownTwiceAndExit(bool withHelp)
{
    if ((wxGetApp().GetHelpController() != nullptr) != withHelp)
        std::_Exit(2);
    const int first = wxGetApp().App::OnExit();
    const bool released = wxGetApp().GetHelpController() == nullptr;
    // Nothing is left to free the second time; a dangling controller would crash here.
    const int second = wxGetApp().App::OnExit();
    std::_Exit(released && first == 0 && second == 0 ? 0 : 1);
}

TEST_F(StartupTest, WithoutTheHostOneBoxAndNoWindow)
{
    // A stored language is set up before the box, which speaks it (French has no pack here).
    wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL);
    wxFFile(m_configHome + "/Telvio.conf", "w").Write(wxString::Format("lang=%d\n",
                                                                       wxLANGUAGE_FRENCH));

    bool started = true;
    ShownMessage shown;
    wxTEST_DIALOG(started = wxGetApp().App::OnInit(), ExpectMessageBox(shown, wxID_OK));
    ProcessEventsAndIdle();

    EXPECT_FALSE(started);
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ("Aircue is not installed or it is installed incorrectly.\n"
              "Please, install it before using this program.",
              shown.message);
    // Where the host was looked for, in order, and what does without it.
    EXPECT_TRUE(shown.extendedMessage.StartsWith("Telvio looked for Melvank/Aircue.conf in: " +
                                                 m_configHome + ", " + m_home + "/xdg.\n"))
        << shown.extendedMessage;
    EXPECT_TRUE(shown.extendedMessage.Contains("nowplaying=FILE")) << shown.extendedMessage;
    EXPECT_EQ("Message", shown.caption);
    EXPECT_TRUE(shown.style & wxOK);
    EXPECT_FALSE(shown.style & (wxCANCEL | wxYES_NO));

    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(nullptr, wxGetApp().GetHelpController());
    // The settings were read, but not installed as the program's store.
    EXPECT_EQ(nullptr, wxConfigBase::Get(false));
    // Toolkit errors from here on would be boxes of their own.
    EXPECT_EQ(wxLOG_FatalError, wxLog::GetLogLevel());
}

TEST_F(StartupTest, WithTheHostTheMainWindowOpens)
{
    InstallHost(m_home + "/work");

    const bool started = wxGetApp().App::OnInit();
    ProcessEventsAndIdle();

    EXPECT_TRUE(started);
    ASSERT_EQ(1u, wxTopLevelWindows.size());
    MainFrame* frame = dynamic_cast<MainFrame*>(wxTopLevelWindows.GetFirst()->GetData());
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ("Telvio", frame->GetTitle());
    EXPECT_NE(wxSize(400, 369), frame->GetSize());
    EXPECT_EQ(frame, wxTheApp->GetTopWindow());
    EXPECT_EQ("Melvank", wxTheApp->GetVendorName());
    EXPECT_EQ("Telvio", wxTheApp->GetAppName());
    EXPECT_NE(nullptr, wxGetApp().GetHelpController());
    // Nothing stored: English.
    EXPECT_EQ(wxLANGUAGE_ENGLISH, wxGetApp().GetLanguage());

    // Shutdown lets go of the help controller once and returns the toolkit's result.
    RunShutdownInChild();
    EXPECT_EXIT(ShutDownTwiceAndExit(true), testing::ExitedWithCode(0), "");
}

// A stored language the toolkit has no entry for starts the program untranslated, with no box:
// "unknown" itself used to trip a toolkit assertion instead of failing quietly.
class StartupWithForeignLanguage : public GuiTest, public testing::WithParamInterface<long>
{
};

TEST_P(StartupWithForeignLanguage, StartsUntranslatedWithoutABox)
{
    InstallHost(m_home + "/work");
    wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL);
    wxFFile(m_configHome + "/Telvio.conf", "w").Write(wxString::Format("lang=%ld\n", GetParam()));

    EXPECT_TRUE(wxGetApp().App::OnInit());
    ProcessEventsAndIdle();

    ASSERT_EQ(1u, wxTopLevelWindows.size());
    wxWindow* frame = wxTopLevelWindows.GetFirst()->GetData();
    EXPECT_EQ("Connect", frame->FindWindow(ID_CONNECT)->GetLabel());
    EXPECT_TRUE(wxGetApp().GetHelpController()->GetBookPath().EndsWith("/Telvio.htb"));
}

INSTANTIATE_TEST_SUITE_P(Identifiers, StartupWithForeignLanguage,
                         testing::Values(long{wxLANGUAGE_UNKNOWN}, long{wxLANGUAGE_USER_DEFINED},
                                         100000L, -5L));

TEST_F(StartupTest, ShutdownWithoutAHelpControllerDeletesNothing)
{
    RunShutdownInChild();
    EXPECT_EXIT(ShutDownTwiceAndExit(false), testing::ExitedWithCode(0), "");
}
}
