// The now-playing monitor on a real file: what each tick hands out, and in unattended
// operation the title that stays pending until the window says it went out.
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "feed/NowPlayingMonitor.h"

namespace
{
// The monitor on a real file, in a folder of its own.
class NowPlayingRetryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/telvio-monitor-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_monitor.SetPath(m_dir + "/nowplaying.txt");
    }

    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // Each version a second newer than the last, as the monitor compares modification times.
    void WriteVersion(const std::string& contents)
    {
        const std::string path = m_dir + "/nowplaying.txt";
        std::ofstream(path, std::ios::binary) << contents;
        m_version += 1;
        const utimbuf times{m_version, m_version};
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }

    std::string m_dir;
    time_t m_version = 1000000000;
    NowPlayingMonitor m_monitor;
};

TEST_F(NowPlayingRetryTest, HandsOutTheFirstLineDecoded)
{
    WriteVersion("  Canci\xC3\xB3n  \r\nnext");
    EXPECT_EQ(m_monitor.CheckForNewTitle("static"), wxString(L"Canci\u00F3n"));
    EXPECT_EQ(m_monitor.CheckForNewTitle("static"), std::nullopt);
}

TEST_F(NowPlayingRetryTest, WithoutRetriesAFailedTitleIsNotHandedOutAgain)
{
    WriteVersion("One");
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), std::nullopt);
}

TEST_F(NowPlayingRetryTest, PendingTitleComesBackUntilConfirmed)
{
    m_monitor.SetRetryUntilSent(true);
    WriteVersion("One");
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    m_monitor.ConfirmSent();
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), std::nullopt);
}

TEST_F(NowPlayingRetryTest, NewerVersionReplacesThePendingTitle)
{
    m_monitor.SetRetryUntilSent(true);
    WriteVersion("One");
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    WriteVersion("Two");
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("Two"));
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("Two"));
    m_monitor.ConfirmSent();
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), std::nullopt);
}

TEST_F(NowPlayingRetryTest, ResetDropsThePendingTitle)
{
    m_monitor.SetRetryUntilSent(true);
    WriteVersion("One");
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    m_monitor.Reset();
    std::remove((m_dir + "/nowplaying.txt").c_str());
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), std::nullopt);
}
}
