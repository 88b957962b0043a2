// A now-playing file that cannot be looked at: why, for the log, and where the service's unit
// hides it.
#include <cerrno>
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/feed/NowPlayingMonitor.h"
#include "engine/feed/NowPlayingVisibility.h"
#include "support/TempFolder.h"

TEST(NowPlayingVisibilityTest, TheUnitHidesHomeRootRunUserAndTmp)
{
    const struct
    {
        const char* path;
        bool hidden;
    } cases[] = {
        {"/home/radio/Aircue/CurrentSong.txt", true},
        {"/root/CurrentSong.txt", true},
        {"/run/user/1000/song.txt", true},
        {"/tmp/song.txt", true},
        {"/var/tmp/song.txt", true},
        {"/home", true},
        {"/homestead/song.txt", false},
        {"/srv/playout/CurrentSong.txt", false},
        {"/var/lib/aircue/CurrentSong.txt", false},
        {"/run/lock/song.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHiddenByServiceSandbox(c.path), c.hidden) << c.path;
}

TEST(NowPlayingVisibilityTest, TheLogLineSaysWhyAndNamesTheSandboxOnlyWhereItHides)
{
    const wxString home = DescribeNowPlayingUnseenForLog("/home/radio/song.txt", ENOENT, true);
    EXPECT_TRUE(home.StartsWith("The now-playing file /home/radio/song.txt cannot be read "
                                "(No such file or directory)"))
        << home;
    EXPECT_TRUE(home.Contains("ProtectHome=yes")) << home;

    // The window runs in no sandbox; a path the unit leaves alone needs no advice either.
    EXPECT_FALSE(DescribeNowPlayingUnseenForLog("/home/radio/song.txt", ENOENT, false)
                     .Contains("ProtectHome"));
    EXPECT_FALSE(DescribeNowPlayingUnseenForLog("/srv/song.txt", EACCES, true)
                     .Contains("ProtectHome"));
    EXPECT_EQ(DescribeNowPlayingSeenAgainForLog("/srv/song.txt"),
              "The now-playing file /srv/song.txt can be read again");
}

TEST(NowPlayingVisibilityTest, TheMonitorTellsWhyItCouldNotLook)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    NowPlayingMonitor monitor;

    monitor.SetPath(folder / "missing.txt");
    EXPECT_FALSE(monitor.CheckForNewTitle("static"));
    EXPECT_EQ(monitor.GetUnseenError(), ENOENT);

    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    monitor.SetPath(folder / "folder");
    EXPECT_FALSE(monitor.CheckForNewTitle("static"));
    EXPECT_EQ(monitor.GetUnseenError(), EISDIR);

    std::ofstream(folder / "song.txt") << "Artist - Title\n";
    monitor.SetPath(folder / "song.txt");
    EXPECT_EQ(monitor.CheckForNewTitle("static"), wxString("Artist - Title"));
    EXPECT_EQ(monitor.GetUnseenError(), 0);
    // Unchanged since: seen, nothing new.
    EXPECT_FALSE(monitor.CheckForNewTitle("static"));
    EXPECT_EQ(monitor.GetUnseenError(), 0);
}
