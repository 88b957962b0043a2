// The now-playing monitor: ticks of the poll timer against a real file whose modification time
// the test sets, with the encoder's port on a pseudo-terminal.
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "engine/encoder/PcsFrames.h"
#include "engine/encoder/TextBytes.h"
#include "engine/platform/Pause.h"
#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/SongFileTimes.h"
#include "support/PtyPair.h"

namespace
{
using namespace std::string_literals;

constexpr int kQuietMs = 150;                   // a line this long quiet has sent all it will
const char s_lastUpdate[] = "Last Update at ";
const char s_marker[] = "status before the tick";

// The two texts of a PIRA send, after the delay and PS-mode lines that only the first send
// of a run carries.
std::string PiraTexts(const std::string& ps, const std::string& rt)
{
    return "DPS1=" + ps + "\rRT1=" + rt + "\r";
}

std::string WithoutModeLines(std::string bytes)
{
    while (bytes.rfind("LABPER=", 0) == 0 || bytes.rfind("DPS1MOD=", 0) == 0)
        bytes.erase(0, bytes.find('\r') + 1);
    return bytes;
}

class CurrentSongMonitorTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_pty.IsOpen());

        const wxString songDir = m_home + "/Aircue data";
        wxFileName::Mkdir(songDir, 0755, wxPATH_MKDIR_FULL);
        InstallHost(songDir);
        m_songFile = songDir + "/CurrentSong.txt";

        m_frame = CreateMainFrame(false);
        m_ps = FindControl<wxTextCtrl>(m_frame, ID_PS_TEXT);
        m_rt = FindControl<wxTextCtrl>(m_frame, ID_RT_TEXT);
        m_staticText = FindControl<wxTextCtrl>(m_frame, ID_STATIC_TEXT);
        m_sendCurrent = FindControl<wxCheckBox>(m_frame, ID_SEND_CURRENT);
        m_sendToPs = FindControl<wxRadioButton>(m_frame, ID_SEND_TO_PS);
        m_sendToRt = FindControl<wxRadioButton>(m_frame, ID_SEND_TO_RT);
        m_port = FindControl<wxComboBox>(m_frame, ID_COM_PORT);
        m_protocol = FindControl<wxChoice>(m_frame, ID_PROTOCOL);
        ASSERT_EQ(MainFrameTestAccess::Station(*m_frame).GetNowPlayingPath(), m_songFile);

        m_port->SetValue(m_pty.SlavePath());
        m_protocol->SetSelection(1);  // Pira: one readable line per text
        m_sendCurrent->SetValue(true);
        m_sendToPs->SetValue(true);

        // Connected, with the ticks in the test's hands: no timer, no watch.
        ClickButton(m_frame, ID_CONNECT);
        ASSERT_TRUE(MainFrameTestAccess::Station(*m_frame).IsConnected());
        MainFrameTestAccess::Timer(*m_frame).Stop();
        MainFrameTestAccess::StopWatch(*m_frame);
        SetStatus(s_marker);
    }

    // Writes the now-playing file as the host would and sets its modification time.
    void WriteSong(const std::string& bytes, long long milliseconds)
    {
        {
            wxFFile file(m_songFile, "wb");
            ASSERT_TRUE(file.IsOpened());
            file.Write(bytes.data(), bytes.size());
        }
        SetSongTime(milliseconds);
    }

    void SetSongTime(long long milliseconds)
    {
        ASSERT_TRUE(::SetSongTime(m_songFile.utf8_string(), milliseconds));
    }

    // One tick; what it sent, with the once-per-run mode lines taken off.
    std::string Tick()
    {
        MainFrameTestAccess::Tick(*m_frame);
        EXPECT_FALSE(MainFrameTestAccess::Station(*m_frame).IsBusy()) << "the tick stayed busy";
        return WithoutModeLines(m_pty.ReadAvailable(kQuietMs));
    }

    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(0); }
    wxDateTime LastChange() const
    {
        return MainFrameTestAccess::Station(*m_frame).GetMonitor().GetLastChange();
    }
    void SetStatus(const wxString& text) { m_frame->SetStatusText(text, 0); }

    // A send happened just now: the status names a time between these two.
    void ExpectUpdateStatus(const wxString& before, const wxString& after,
                            const wxString& prefix = s_lastUpdate)
    {
        const wxString status = Status();
        EXPECT_TRUE(status == prefix + before || status == prefix + after) << status;
    }

    // Ticks once and expects exactly this PIRA send, the status renewed and the time taken.
    void ExpectTickSends(const std::string& ps, const std::string& rt, long long fileTime)
    {
        SetStatus(s_marker);
        const wxString before = wxDateTime::Now().FormatTime();
        EXPECT_EQ(Tick(), PiraTexts(ps, rt));
        ExpectUpdateStatus(before, wxDateTime::Now().FormatTime());
        EXPECT_EQ(LastChange(), TimeAt(fileTime));
    }

    // Ticks once and expects nothing at all to happen.
    void ExpectTickDoesNothing()
    {
        SetStatus(s_marker);
        const wxDateTime lastUpdate = LastChange();
        const wxString ps = m_ps->GetValue();
        const wxString rt = m_rt->GetValue();
        EXPECT_EQ(Tick(), "");
        EXPECT_EQ(Status(), s_marker);
        EXPECT_EQ(m_ps->GetValue(), ps);
        EXPECT_EQ(m_rt->GetValue(), rt);
        const wxDateTime after = LastChange();
        EXPECT_EQ(after.IsValid(), lastUpdate.IsValid());
        if (after.IsValid() && lastUpdate.IsValid())
        {
            EXPECT_EQ(after, lastUpdate);
        }
    }

    PtyPair m_pty;
    ScopedPause m_noPause;  // bytes, not pacing
    wxString m_songFile;
    MainFrame* m_frame = nullptr;
    wxTextCtrl* m_ps = nullptr;
    wxTextCtrl* m_rt = nullptr;
    wxTextCtrl* m_staticText = nullptr;
    wxCheckBox* m_sendCurrent = nullptr;
    wxRadioButton* m_sendToPs = nullptr;
    wxRadioButton* m_sendToRt = nullptr;
    wxComboBox* m_port = nullptr;
    wxChoice* m_protocol = nullptr;
};

struct FileCase
{
    const char* name;
    std::string contents;
    const char* staticText;
    std::string sent;  // the bytes of the title that goes out
};

void PrintTo(const FileCase& fileCase, std::ostream* os)
{
    *os << fileCase.name;
}

class SongFileTest : public CurrentSongMonitorTest,
                     public ::testing::WithParamInterface<std::tuple<FileCase, bool>>
{
};

// The first tick finds the file and puts its title into the chosen box; the other box's text
// goes out beside it.
TEST_P(SongFileTest, FirstTickSendsTheTrimmedFirstLine)
{
    const FileCase& c = std::get<0>(GetParam());
    const bool toPs = std::get<1>(GetParam());
    (toPs ? m_sendToPs : m_sendToRt)->SetValue(true);
    m_ps->SetValue("Typed PS");
    m_rt->SetValue("Typed RT");
    m_staticText->SetValue(c.staticText);
    WriteSong(c.contents, 250);

    const wxString title = FromFileBytes(c.sent);
    if (toPs)
    {
        ExpectTickSends(c.sent, "Typed RT", 250);
        EXPECT_EQ(m_ps->GetValue(), title);
        EXPECT_EQ(m_rt->GetValue(), "Typed RT");
    }
    else
    {
        ExpectTickSends("Typed PS", c.sent, 250);
        EXPECT_EQ(m_rt->GetValue(), title);
        EXPECT_EQ(m_ps->GetValue(), "Typed PS");
    }
    EXPECT_EQ(m_staticText->GetValue(), c.staticText);
}

// The title rules are the monitor's (tests/unit/NowPlayingMonitorTest.cpp); here only that a
// title and the static text reach the chosen box and the wire.
const FileCase kFileCases[] = {
    {"SurroundingSpacesAndTabs", " \t Song  A \t \r\nB", "Station", "Song  A"},
    {"HighBytesKept", "Caf\xE9 \xFF\n", "Station", "Caf\xE9 \xFF"},
    {"Utf8ReadAsUtf8", "Canci\xC3\xB3n\n", "Station", "Canci\xF3n"},
    {"BlankFirstLineSendsStaticText", "\nSong B\n", " Station", " Station"},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, SongFileTest, ::testing::Combine(::testing::ValuesIn(kFileCases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<FileCase, bool>>& info)
    { return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ToPs" : "ToRt"); });

// A tick with no new version of the file touches nothing: no send, no status, no boxes.
TEST_F(CurrentSongMonitorTest, TickWithoutAChangeDoesNothing)
{
    ExpectTickDoesNothing();
    WriteSong("Song A\n", 0);
    ExpectTickSends("Song A", "", 0);
    WriteSong("Song B\n", -1);  // an earlier version
    ExpectTickDoesNothing();
}

TEST_F(CurrentSongMonitorTest, UntickingPausesWithoutForgettingWhatWasSent)
{
    WriteSong("Song A\n", 0);
    ExpectTickSends("Song A", "", 0);

    m_sendCurrent->SetValue(false);
    ExpectTickDoesNothing();
    WriteSong("Song B\n", 10);
    ExpectTickDoesNothing();
    EXPECT_EQ(LastChange(), TimeAt(0))
        << "the file was looked at";

    // Ticked again: what changed meanwhile goes out, once.
    m_sendCurrent->SetValue(true);
    ExpectTickSends("Song B", "", 10);
    ExpectTickDoesNothing();

    // Paused and resumed with no change: nothing to send.
    m_sendCurrent->SetValue(false);
    ExpectTickDoesNothing();
    m_sendCurrent->SetValue(true);
    ExpectTickDoesNothing();
}

TEST_F(CurrentSongMonitorTest, SwitchingTheFieldSendsNothingByItself)
{
    m_rt->SetValue("Typed RT");
    WriteSong("Song A\n", 0);
    ExpectTickSends("Song A", "Typed RT", 0);

    m_sendToRt->SetValue(true);
    ExpectTickDoesNothing();

    // The PS keeps the last title and now goes out beside the new one.
    WriteSong("Song B\n", 1);
    ExpectTickSends("Song A", "Song B", 1);
    EXPECT_EQ(m_rt->GetValue(), "Song B");
    EXPECT_EQ(m_ps->GetValue(), "Song A");
}

TEST_F(CurrentSongMonitorTest, EveryConnectSendsTheCurrentFileAgain)
{
    ClickButton(m_frame, ID_CONNECT);  // disconnect from the fixture's connection
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_TRUE(MainFrameTestAccess::Station(*m_frame).IsConnected());
    EXPECT_EQ(Status(), "Connected");

    // No file yet: the status keeps saying "Connected".
    MainFrameTestAccess::Tick(*m_frame);
    EXPECT_EQ(m_pty.ReadAvailable(kQuietMs), "");
    EXPECT_EQ(Status(), "Connected");

    WriteSong("Song A\n", 0);
    ExpectTickSends("Song A", "", 0);
    ExpectTickDoesNothing();

    ClickButton(m_frame, ID_CONNECT);  // disconnect
    EXPECT_EQ(LastChange(), TimeAt(0));
    ClickButton(m_frame, ID_CONNECT);  // and connect again
    ASSERT_TRUE(MainFrameTestAccess::Timer(*m_frame).IsRunning());
    EXPECT_FALSE(LastChange().IsValid());

    // The file has not changed, yet the first tick of the new connection sends it.
    ExpectTickSends("Song A", "", 0);
    ExpectTickDoesNothing();
    ClickButton(m_frame, ID_CONNECT);
}

// Answers the send's error box, but first delivers a tick, as the box's own event loop would.
class TickInsideTheBox : public wxExpectModalBase<wxMessageDialog, TickInsideTheBox>
{
public:
    TickInsideTheBox(MainFrame& frame, ShownMessage& shown, bool& busyInside)
        : m_frame(&frame), m_shown(&shown), m_busyInside(&busyInside)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_shown->shown = true;
        m_shown->message = dialog->GetMessage();
        *m_busyInside = MainFrameTestAccess::Station(*m_frame).IsBusy();
        MainFrameTestAccess::Tick(*m_frame);
        return wxID_OK;
    }

    wxString GetDefaultDescription() const override { return "the send's error box"; }

private:
    MainFrame* m_frame;
    ShownMessage* m_shown;
    bool* m_busyInside;
};

TEST_F(CurrentSongMonitorTest, TickDuringAFailedSendsBoxIsTurnedAway)
{
    m_port->SetValue(m_home + "/no-such-port");
    WriteSong("Song A\n", 0);
    m_rt->SetValue("RT");

    ShownMessage shown;
    bool busyInside = false;
    const wxString before = wxDateTime::Now().FormatTime();
    wxTEST_DIALOG(MainFrameTestAccess::Tick(*m_frame),
                  TickInsideTheBox(*m_frame, shown, busyInside));

    EXPECT_TRUE(shown.shown);
    EXPECT_TRUE(shown.message.StartsWith("Could not configure the serial port\n")) << shown.message;
    EXPECT_TRUE(busyInside);
    // The tick inside did nothing (it would have opened a second box); the outer one finished,
    // and the status bar does not claim an update that never went out.
    EXPECT_EQ(m_ps->GetValue(), "Song A");
    ExpectUpdateStatus(before, wxDateTime::Now().FormatTime(), "Send failed at ");
    EXPECT_EQ(LastChange(), TimeAt(0));
    EXPECT_FALSE(MainFrameTestAccess::Station(*m_frame).IsBusy());
}

// The bytes of a PCS-Electronics send, read on a thread: they are more than a pty holds.
TEST_F(CurrentSongMonitorTest, PcsElectronicsSendCarriesTheTitleBytes)
{
    m_protocol->SetSelection(0);
    m_rt->SetValue("On air");
    WriteSong("\xEF\xBB\xBF Caf\xE9 \r\nnext", 0);

    std::string received;
    std::thread reader([this, &received] { received = m_pty.ReadAvailable(500); });
    MainFrameTestAccess::Tick(*m_frame);
    reader.join();

    const wxString title = FromFileBytes("\xEF\xBB\xBF Caf\xE9");
    std::string expected;
    for (const PcsFrame& frame :
         BuildPcsElectronicsFrames(title, "On air", true, RdsDelay::FromSeconds(1)))
        expected += frame.Encode();
    EXPECT_EQ(received, expected);
    EXPECT_EQ(received.rfind("\x00RT\x01  On air\r\r\r\x02"s, 0), 0u) << "the RT frame first";
    EXPECT_NE(received.find("\xEF\xBB\xBF"), std::string::npos) << "the byte-order mark went out";
    EXPECT_NE(received.find("Caf\xE9"), std::string::npos);
    EXPECT_EQ(m_ps->GetValue(), title);
}

// The one test on the real 500 ms timer: it ticks while connected, with the window hidden.
TEST_F(CurrentSongMonitorTest, RealTimerSendsWhileConnectedAndHidden)
{
    WriteSong("Song A\n", 0);
    m_frame->Hide();
    ClickButton(m_frame, ID_CONNECT);  // disconnect from the fixture's connection
    ClickButton(m_frame, ID_CONNECT);

    EXPECT_TRUE(WaitFor([this] { return Status().StartsWith(s_lastUpdate); }, 5000));
    ClickButton(m_frame, ID_CONNECT);

    EXPECT_EQ(WithoutModeLines(m_pty.ReadAvailable(kQuietMs)), PiraTexts("Song A", ""));
    EXPECT_EQ(LastChange(), TimeAt(0));
}
}
