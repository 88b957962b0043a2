// A poll tick that finds the now-playing file unchanged runs twice a second for as long as the
// program is connected: it must do no more than look at the file's time, and allocate nothing.
#include <string>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "feed/NowPlayingMonitor.h"
#include "support/UnitAllocationCount.h"
#include "support/TempFolder.h"

namespace
{
class NowPlayingTickTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        m_path = m_dir / "CurrentSong.txt";
    }

    void WriteSong(const char* text, time_t seconds)
    {
        wxFFile(m_path, "w").Write(text);
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
    }

    // How many allocations one tick made, and whether it handed out a title.
    long AllocationsOfOneTick(NowPlayingMonitor& monitor, const wxString& staticText,
                              bool& handedOut)
    {
        const long before = AllocationCount();
        handedOut = monitor.CheckForNewTitle(staticText).has_value();
        return AllocationCount() - before;
    }

    TempFolder m_dir;
    std::string m_path;
};

TEST_F(NowPlayingTickTest, UnchangedFileTickAllocatesNothing)
{
    WriteSong("Artist - Title\n", 1700000000);
    NowPlayingMonitor monitor;
    monitor.SetPath(wxString::FromUTF8(m_path));
    const wxString staticText = "Station";
    ASSERT_TRUE(monitor.CheckForNewTitle(staticText));

    bool handedOut = true;
    EXPECT_EQ(AllocationsOfOneTick(monitor, staticText, handedOut), 0);
    EXPECT_FALSE(handedOut);

    // A file that is gone, or no path at all, costs no allocation either.
    unlink(m_path.c_str());
    EXPECT_EQ(AllocationsOfOneTick(monitor, staticText, handedOut), 0);
    EXPECT_FALSE(handedOut);
    monitor.SetPath(wxString());
    EXPECT_EQ(AllocationsOfOneTick(monitor, staticText, handedOut), 0);
    EXPECT_FALSE(handedOut);
}

// The counter does see a tick's work: the one that reads a new title allocates.
TEST_F(NowPlayingTickTest, ChangedFileTickIsSeenByTheCounter)
{
    WriteSong("Artist - Title\n", 1700000000);
    NowPlayingMonitor monitor;
    monitor.SetPath(wxString::FromUTF8(m_path));
    ASSERT_TRUE(monitor.CheckForNewTitle("Station"));

    WriteSong("Another - Song\n", 1700000001);
    bool handedOut = false;
    EXPECT_GT(AllocationsOfOneTick(monitor, "Station", handedOut), 0);
    EXPECT_TRUE(handedOut);
}
}
