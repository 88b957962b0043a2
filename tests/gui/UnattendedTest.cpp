// Unattended operation in the window: a failed automatic send says so in the status bar and the
// system log, with no box, and the title goes out at a later tick once the port is free. When
// and how often it is tried, and what is logged once, is the station's (unit tests). The port is
// a pseudo-terminal held by a second exclusive opener, as another program would hold it.
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "engine/platform/SerialPort.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
constexpr int kQuietMs = 150;
// The status field keeps it short; the tooltip and the log say the whole reason.
const char s_portBusy[] = "port busy";

std::string WithoutModeLines(std::string bytes)
{
    while (bytes.rfind("LABPER=", 0) == 0 || bytes.rfind("DPS1MOD=", 0) == 0)
        bytes.erase(0, bytes.find('\r') + 1);
    return bytes;
}

// The window with its now-playing file named in Telvio.conf (no host installed), the port on
// a pseudo-terminal, PIRA, and the song going to the PS.
class UnattendedTest : public GuiTest
{
protected:
    void StartWindow(const std::string& extraSettings)
    {
        ASSERT_TRUE(m_pty.IsOpen());
        m_songFile = m_home + "/nowplaying.txt";
        wxFileName::Mkdir(m_configHome, 0700, wxPATH_MKDIR_FULL);
        wxFFile(m_configHome + "/Telvio.conf", "w")
            .Write("nowplaying=" + m_songFile + "\n" + extraSettings);

        m_frame = CreateMainFrame(false);
        ASSERT_EQ(MainFrameTestAccess::Station(*m_frame).GetNowPlayingPath(), m_songFile);
        wxDynamicCast(m_frame->FindWindow(ID_COM_PORT), wxComboBox)->SetValue(m_pty.SlavePath());
        wxDynamicCast(m_frame->FindWindow(ID_PROTOCOL), wxChoice)->SetSelection(1);
        wxDynamicCast(m_frame->FindWindow(ID_SEND_CURRENT), wxCheckBox)->SetValue(true);
        wxDynamicCast(m_frame->FindWindow(ID_SEND_TO_PS), wxRadioButton)->SetValue(true);
        wxDynamicCast(m_frame->FindWindow(ID_RT_TEXT), wxTextCtrl)->SetValue("On air");

        // Connected, with the ticks in the test's hands: no timer, no watch.
        ClickButton(m_frame, ID_CONNECT);
        ASSERT_TRUE(MainFrameTestAccess::Station(*m_frame).IsConnected());
        MainFrameTestAccess::Timer(*m_frame).Stop();
        MainFrameTestAccess::StopWatch(*m_frame);
    }

    void WriteSong(const std::string& bytes, long long seconds)
    {
        {
            wxFFile file(m_songFile, "wb");
            ASSERT_TRUE(file.IsOpened());
            file.Write(bytes.data(), bytes.size());
        }
        const timespec times[2] = {{1700000000 + seconds, 0}, {1700000000 + seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, m_songFile.fn_str(), times, 0), 0);
    }

    // One tick; what it sent, with the once-per-run mode lines taken off.
    std::string Tick()
    {
        MainFrameTestAccess::Tick(*m_frame);
        return WithoutModeLines(m_pty.ReadAvailable(kQuietMs));
    }

    // One tick with standard error captured: what it sent and what it logged.
    std::string TickLogged(std::string& logged)
    {
        ::testing::internal::CaptureStderr();
        const std::string sent = Tick();
        logged = ::testing::internal::GetCapturedStderr();
        return sent;
    }

    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(0); }

    PtyPair m_pty;
    ScopedPause m_noPause;
    wxString m_songFile;
    MainFrame* m_frame = nullptr;
};

TEST_F(UnattendedTest, HeldPortGivesAStatusAndALogLineAndTheTitleGoesOutOnceFree)
{
    StartWindow("unattended=1\n");
    WriteSong("Canci\xC3\xB3n\n", 0);

    {
        SerialPort holder;
        ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
        // No box: the test's dialog hook fails the test on any box that opens.
        std::string logged;
        const wxString before = wxDateTime::Now().FormatTime();
        EXPECT_EQ(TickLogged(logged), "");
        const wxString after = wxDateTime::Now().FormatTime();
        const wxString status = Status();
        EXPECT_TRUE(status == "Send failed at " + before + ": " + s_portBusy ||
                    status == "Send failed at " + after + ": " + s_portBusy)
            << status;
        const wxString reason = m_pty.SlavePath() + " is in use by another program";
        EXPECT_TRUE(m_frame->GetStatusBar()->GetToolTipText().StartsWith(reason))
            << m_frame->GetStatusBar()->GetToolTipText();
        EXPECT_NE(logged.find("telvio"), std::string::npos) << logged;
        EXPECT_NE(logged.find("Send failed: " + reason.utf8_string()), std::string::npos)
            << logged;
        EXPECT_NE(logged.find("\"Canci\xC3\xB3n\" will be sent again"), std::string::npos)
            << logged;
    }

    // The first retry is due a second after the failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(Tick(), "DPS1=Canci\xF3n\rRT1=On air\r");
    EXPECT_TRUE(Status().StartsWith("Last Update at ")) << Status();
    WriteSong("Next\n", 1);
    EXPECT_EQ(Tick(), "DPS1=Next\rRT1=On air\r");
}

TEST_F(UnattendedTest, OperatorSendsKeepTheirBox)
{
    StartWindow("unattended=1\n");
    SerialPort holder;
    ASSERT_TRUE(holder.Open(m_pty.SlavePath()));

    ShownMessage shown;
    wxTEST_DIALOG(m_frame->SendRds("PS", "RT", true), ExpectMessageBox(shown, wxID_OK));
    EXPECT_TRUE(shown.shown);
    EXPECT_TRUE(shown.message.StartsWith("Could not configure the serial port\n")) << shown.message;
}

TEST_F(UnattendedTest, OffTheFailedSendOpensTheBoxAndIsNotRetried)
{
    StartWindow("");
    WriteSong("Song A\n", 0);
    {
        SerialPort holder;
        ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
        ShownMessage shown;
        wxTEST_DIALOG(MainFrameTestAccess::Tick(*m_frame), ExpectMessageBox(shown, wxID_OK));
        EXPECT_TRUE(shown.shown);
        EXPECT_TRUE(shown.message.StartsWith("Could not configure the serial port\n")) << shown.message;
        EXPECT_TRUE(Status().StartsWith("Send failed at ")) << Status();
        EXPECT_EQ(Status().find(": "), wxString::npos) << "no reason without the mode";
    }
    EXPECT_EQ(Tick(), "");
}
}
