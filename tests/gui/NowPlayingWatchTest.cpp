// The watch on the now-playing file while connected: a finished write (the file closed after
// writing, or a file renamed into its place) goes on air without waiting for the poll, and a
// file caught between its truncation and its new title is not. The poll timer is set to an hour
// here, so whatever arrives was sent by the watch.
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>

#include "support/GuiTestSupport.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
constexpr int kHourMs = 3600 * 1000;
constexpr int kSettleMs = 300;  // far longer than a watch needs to react

class NowPlayingWatchTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_pty.IsOpen());

        m_songDir = m_home + "/Aircue data";
        wxFileName::Mkdir(m_songDir, 0755, wxPATH_MKDIR_FULL);
        InstallHost(m_songDir);
        m_songFile = (m_songDir + "/CurrentSong.txt").utf8_string();

        m_frame = CreateMainFrame(false);
        wxDynamicCast(m_frame->FindWindow(ID_COM_PORT), wxComboBox)->SetValue(m_pty.SlavePath());
        wxDynamicCast(m_frame->FindWindow(ID_PROTOCOL), wxChoice)->SetSelection(1);  // PIRA
        wxDynamicCast(m_frame->FindWindow(ID_STATIC_TEXT), wxTextCtrl)->SetValue("STATION");
        wxDynamicCast(m_frame->FindWindow(ID_SEND_CURRENT), wxCheckBox)->SetValue(true);
        wxDynamicCast(m_frame->FindWindow(ID_SEND_TO_PS), wxRadioButton)->SetValue(true);

        ClickButton(m_frame, ID_CONNECT);
        ASSERT_TRUE(MainFrameTestAccess::Station(*m_frame).IsConnected());
        MainFrameTestAccess::Timer(*m_frame).Start(kHourMs);
    }

    int OpenTruncated(const std::string& path) const
    {
        return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    void WriteAndClose(const std::string& path, const std::string& text)
    {
        const int fd = OpenTruncated(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ASSERT_EQ(close(fd), 0);
    }

    // Runs the event loop until the line carries this PS (true), or the time is up.
    bool WaitForPs(const std::string& ps, int timeoutMs = 5000)
    {
        const std::string expected = "DPS1=" + ps + "\r";
        return WaitFor(
            [&] {
                m_line += m_pty.ReadAvailable(0);
                return m_line.find(expected) != std::string::npos;
            },
            timeoutMs);
    }

    // Runs the event loop for a while and returns what reached the line meanwhile.
    std::string LineAfterSettling()
    {
        WaitFor([] { return false; }, kSettleMs);
        m_line += m_pty.ReadAvailable(0);
        return std::exchange(m_line, std::string());
    }

    PtyPair m_pty;
    ScopedPause m_noPause;
    wxString m_songDir;
    std::string m_songFile;
    MainFrame* m_frame = nullptr;
    std::string m_line;
};

TEST_F(NowPlayingWatchTest, ClosedFileGoesOnAirWithoutThePoll)
{
    WriteAndClose(m_songFile, "Song A\n");
    ASSERT_TRUE(WaitForPs("Song A"));
    LineAfterSettling();

    // Another file in the folder is not the now-playing file.
    WriteAndClose((m_songDir + "/Other.txt").utf8_string(), "Other\n");
    EXPECT_EQ(LineAfterSettling(), "");
}

TEST_F(NowPlayingWatchTest, FileMovedIntoPlaceGoesOnAir)
{
    const std::string staged = (m_songDir + "/CurrentSong.tmp").utf8_string();
    WriteAndClose(staged, "Song B\n");
    EXPECT_EQ(LineAfterSettling(), "") << "the staged file is not the now-playing file";
    ASSERT_EQ(rename(staged.c_str(), m_songFile.c_str()), 0);
    EXPECT_TRUE(WaitForPs("Song B"));
}

// A writer truncates the file, writes the title in pieces, and only then closes it: the empty
// file in between would have put the static text on air.
TEST_F(NowPlayingWatchTest, TruncatedFileWaitsForItsWriterToClose)
{
    WriteAndClose(m_songFile, "Song A\n");
    ASSERT_TRUE(WaitForPs("Song A"));
    LineAfterSettling();

    const int fd = OpenTruncated(m_songFile);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(LineAfterSettling(), "") << "sent while the file was empty";
    ASSERT_EQ(write(fd, "Song", 4), 4);
    EXPECT_EQ(LineAfterSettling(), "") << "sent half a title";
    ASSERT_EQ(write(fd, " C\n", 3), 3);
    ASSERT_EQ(close(fd), 0);

    EXPECT_TRUE(WaitForPs("Song C"));
    EXPECT_EQ(m_line.find("STATION"), std::string::npos) << m_line;
}

TEST_F(NowPlayingWatchTest, DisconnectedWindowSendsNothing)
{
    ClickButton(m_frame, ID_CONNECT);
    ASSERT_FALSE(MainFrameTestAccess::Station(*m_frame).IsConnected());
    WriteAndClose(m_songFile, "Song A\n");
    EXPECT_EQ(LineAfterSettling(), "");
}
}
