// The start options: the character set, the named now-playing file and the unattended mode,
// from Telvio.conf and from the command line, in a real window with a real settings file.
#include <string>
#include <thread>

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "app/App.h"
#include "engine/encoder/PcsFrames.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
using namespace std::string_literals;

class StartOptionsTest : public GuiTest
{
protected:
    void TearDown() override
    {
        wxGetApp().SetCommandLine(CommandLineOptions());
        GuiTest::TearDown();
    }

    wxString SettingsFile() const { return m_configHome + "/Telvio.conf"; }

    void WriteSettings(const wxString& contents)
    {
        wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(wxFFile(SettingsFile(), "w").Write(contents));
    }

    wxString ReadSettingsFile() const
    {
        wxString contents;
        wxFFile(SettingsFile(), "r").ReadAll(&contents);
        return contents;
    }

    wxString AboutText(MainFrame* frame)
    {
        ShownMessage shown;
        wxTEST_DIALOG(ChooseMenu(frame, wxID_ABOUT), ExpectMessageBox(shown, wxID_OK));
        return shown.message;
    }
};

// ---- the now-playing file ----

TEST_F(StartOptionsTest, NamedFileByKeyTakesThePlaceOfTheHosts)
{
    InstallHost(m_home + "/work");
    WriteSettings("nowplaying=$HOME/feed/title.txt\n");
    MainFrame* frame = CreateMainFrame(false);
    EXPECT_EQ(MainFrameTestAccess::Station(*frame).GetNowPlayingPath(), m_home + "/feed/title.txt");
}

TEST_F(StartOptionsTest, NamedFileByOptionWinsOverTheKey)
{
    WriteSettings("nowplaying=/stored/title.txt\n");
    CommandLineOptions options;
    options.nowPlaying = m_home + "/option.txt";
    wxGetApp().SetCommandLine(options);
    MainFrame* frame = CreateMainFrame(false);
    EXPECT_EQ(MainFrameTestAccess::Station(*frame).GetNowPlayingPath(), m_home + "/option.txt");
}

TEST_F(StartOptionsTest, HostMissingButFileNamedByKeyStartsWithoutABox)
{
    WriteSettings("nowplaying=" + m_home + "/title.txt\n");
    ASSERT_TRUE(wxGetApp().App::OnInit());
    ProcessEventsAndIdle();
    ASSERT_EQ(1u, wxTopLevelWindows.size());
    MainFrame* frame = dynamic_cast<MainFrame*>(wxTopLevelWindows.GetFirst()->GetData());
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(MainFrameTestAccess::Station(*frame).GetNowPlayingPath(), m_home + "/title.txt");
}

TEST_F(StartOptionsTest, HostMissingButFileNamedByOptionStartsWithoutABox)
{
    CommandLineOptions options;
    options.nowPlaying = m_home + "/title.txt";
    wxGetApp().SetCommandLine(options);
    ASSERT_TRUE(wxGetApp().App::OnInit());
    ProcessEventsAndIdle();
    ASSERT_EQ(1u, wxTopLevelWindows.size());
}

// ---- the character set ----

TEST_F(StartOptionsTest, CharsetComesFromTheKeyAndTheOptionWins)
{
    WriteSettings("charset=rds\n");
    MainFrame* stored = CreateMainFrame(false);
    EXPECT_EQ(MainFrameTestAccess::Station(*stored).GetLinkSettings().charset, TextCharset::Rds);
    EXPECT_NE(AboutText(stored).Find("the RDS table (rds)"), wxNOT_FOUND);
    stored->Destroy();

    CommandLineOptions options;
    options.charset = TextCharset::Latin1;
    wxGetApp().SetCommandLine(options);
    MainFrame* overridden = CreateMainFrame(false);
    EXPECT_EQ(MainFrameTestAccess::Station(*overridden).GetLinkSettings().charset, TextCharset::Latin1);
    EXPECT_NE(AboutText(overridden).Find("ISO-8859-1 (latin1)"), wxNOT_FOUND);
}

TEST_F(StartOptionsTest, UnknownStoredCharsetKeepsLatin1)
{
    WriteSettings("charset=klingon\n");
    MainFrame* frame = CreateMainFrame(false);
    EXPECT_EQ(MainFrameTestAccess::Station(*frame).GetLinkSettings().charset, TextCharset::Latin1);
}

// ---- Save Settings ----

TEST_F(StartOptionsTest, SaveKeepsTheStoredOptionsAndNotTheCommandLines)
{
    WriteSettings("charset=rds\nnowplaying=$HOME/a.txt\nunattended=1\n");
    CommandLineOptions options;
    options.charset = TextCharset::Latin1;
    options.nowPlaying = "/elsewhere.txt";
    wxGetApp().SetCommandLine(options);
    MainFrame* frame = CreateMainFrame(false);
    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(frame, wxID_SAVE), ExpectMessageBox(shown));

    const wxString saved = ReadSettingsFile();
    EXPECT_NE(saved.Find("charset=rds\n"), wxNOT_FOUND) << saved;
    EXPECT_NE(saved.Find("nowplaying=$HOME/a.txt\n"), wxNOT_FOUND) << saved;
    EXPECT_NE(saved.Find("unattended=1\n"), wxNOT_FOUND) << saved;
    EXPECT_EQ(saved.Find("elsewhere"), wxNOT_FOUND) << saved;
    EXPECT_EQ(saved.Find("latin1"), wxNOT_FOUND) << saved;
}

TEST_F(StartOptionsTest, SaveLeavesAbsentOptionsAbsent)
{
    CommandLineOptions options;
    options.charset = TextCharset::Rds;
    options.unattended = true;
    wxGetApp().SetCommandLine(options);
    MainFrame* frame = CreateMainFrame(false);
    ShownMessage shown;
    wxTEST_DIALOG(ChooseMenu(frame, wxID_SAVE), ExpectMessageBox(shown));

    const wxString saved = ReadSettingsFile();
    ASSERT_NE(saved.Find("comPort="), wxNOT_FOUND) << saved;
    for (const char* key : {"charset", "nowplaying", "unattended"})
        EXPECT_EQ(saved.Find(key), wxNOT_FOUND) << key << " in " << saved;
}

// ---- the texts on the wire in the RDS character set ----

class RdsSendTest : public StartOptionsTest
{
protected:
    void SetUp() override
    {
        StartOptionsTest::SetUp();
        ASSERT_TRUE(m_pty.IsOpen());
        WriteSettings("charset=rds\n");
        m_frame = CreateMainFrame(false);
        wxDynamicCast(m_frame->FindWindow(ID_COM_PORT), wxComboBox)->SetValue(m_pty.SlavePath());
    }

    void ChooseProtocol(int index)
    {
        wxDynamicCast(m_frame->FindWindow(ID_PROTOCOL), wxChoice)->SetSelection(index);
    }

    PtyPair m_pty;
    ScopedPause m_noPause;
    MainFrame* m_frame = nullptr;
};

TEST_F(RdsSendTest, PiraSendsTableCodes)
{
    ChooseProtocol(1);
    m_frame->SendRds(L"\u00D1and\u00FA", L"Canci\u00F3n M\u00FCller 5\u20AC $1 \u0105", true);
    std::string received = m_pty.ReadAvailable(150);
    while (received.rfind("LABPER=", 0) == 0 || received.rfind("DPS1MOD=", 0) == 0)
        received.erase(0, received.find('\r') + 1);
    EXPECT_EQ(received, "DPS1=\x8A" "and\x88\r"
                        "RT1=Canci\x86n M\x99ller 5\xA9 \xAB" "1 a\r");
}

TEST_F(RdsSendTest, PcsElectronicsSendsTableCodes)
{
    ChooseProtocol(0);
    std::string received;
    std::thread reader([this, &received] { received = m_pty.ReadAvailable(500); });
    m_frame->SendRds(L"\u00D1and\u00FA", L"Canci\u00F3n \u00E9", true);
    reader.join();

    EXPECT_EQ(received.rfind("\x00RT\x01  Canci\x86n \x82\r\r\r\x02"s, 0), 0u);
    EXPECT_NE(received.find("\x00PS00\x01\x8A" "and\x88   \x02"s), std::string::npos);
    std::string expected;
    for (const PcsFrame& frame :
         BuildPcsElectronicsFrames(L"\u00D1and\u00FA", L"Canci\u00F3n \u00E9", true,
                                   RdsDelay::FromSeconds(1), TextCharset::Rds))
        expected += frame.Encode();
    EXPECT_EQ(received, expected);
}

// A filter expression that does not compile: the window says which key in its status bar,
// and leaves that expression out (the line goes out as it is).
TEST_F(GuiTest, BadSkipExpressionIsNamedInTheStatusBar)
{
    wxConfigBase::Get()->Write("feedskip1", "(unclosed");
    MainFrame* frame = CreateMainFrame(false);
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetStatusBar()->GetStatusText(0).empty(); }));
    const wxString status = frame->GetStatusBar()->GetStatusText(0);
    EXPECT_NE(status.Find("feedskip1=(unclosed"), wxNOT_FOUND) << status;
}
}
