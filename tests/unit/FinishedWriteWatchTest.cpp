// The watch on one file's finished writes, on a real folder: what a writer does, and whether the
// watch reports it once the writer is done.
#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/FinishedWriteWatch.h"
#include "support/TempFolder.h"

namespace
{
int Create(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void WriteWhole(const std::string& path, const char* text)
{
    const int fd = Create(path);
    ASSERT_GE(fd, 0);
    ASSERT_GT(write(fd, text, std::char_traits<char>::length(text)), 0);
    ASSERT_EQ(close(fd), 0);
}

int s_openWriter = -1;  // a file a writer left open

struct WriterCase
{
    const char* name;
    std::function<void(const std::string& dir, const std::string& file)> write;
    bool finished;  // whether the watch must report a finished write of the file
};

void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

class FinishedWriteWatchTest : public testing::TestWithParam<WriterCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        m_file = m_dir / "CurrentSong.txt";
    }

    void TearDown() override
    {
        if (s_openWriter >= 0)
            close(s_openWriter);
        s_openWriter = -1;
    }

    TempFolder m_dir;
    std::string m_file;
};

TEST_P(FinishedWriteWatchTest, ReportsOnlyAFinishedWriteOfTheFile)
{
    FinishedWriteWatch watch;
    ASSERT_TRUE(watch.Start(m_file));
    GetParam().write(m_dir.Path(), m_file);

    // Notifications are queued by the time the writer's calls return.
    pollfd ready{watch.GetDescriptor(), POLLIN, 0};
    const bool readable = poll(&ready, 1, 100) == 1;
    EXPECT_EQ(watch.TakeFinishedWrite(), GetParam().finished);
    EXPECT_TRUE(readable || !GetParam().finished);
    EXPECT_FALSE(watch.TakeFinishedWrite()) << "a notification was reported twice";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FinishedWriteWatchTest,
    testing::Values(
        WriterCase{"WrittenAndClosed",
                   [](const std::string&, const std::string& file) { WriteWhole(file, "A\n"); },
                   true},
        WriterCase{"MovedIntoPlace",
                   [](const std::string& dir, const std::string& file) {
                       WriteWhole(dir + "/staged.tmp", "B\n");
                       ASSERT_EQ(rename((dir + "/staged.tmp").c_str(), file.c_str()), 0);
                   },
                   true},
        // Truncated and half written, still open: the writer is not done.
        WriterCase{"TruncatedAndStillOpen",
                   [](const std::string&, const std::string& file) {
                       s_openWriter = Create(file);
                       ASSERT_GE(s_openWriter, 0);
                       ASSERT_EQ(write(s_openWriter, "Half", 4), 4);
                   },
                   false},
        WriterCase{"AnotherFileInTheFolder",
                   [](const std::string& dir, const std::string&) {
                       WriteWhole(dir + "/Other.txt", "C\n");
                   },
                   false},
        // A name that merely starts like the file's is another file.
        WriterCase{"LongerNameInTheFolder",
                   [](const std::string&, const std::string& file) {
                       WriteWhole(file + ".bak", "D\n");
                   },
                   false}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST(FinishedWriteWatchStartTest, FolderThatCannotBeWatchedIsRefused)
{
    FinishedWriteWatch watch;
    EXPECT_FALSE(watch.Start("/nonexistent-telvio-folder/CurrentSong.txt"));
    EXPECT_FALSE(watch.IsWatching());
    EXPECT_FALSE(watch.Start(""));
    EXPECT_FALSE(watch.TakeFinishedWrite());
}

// Waits at most this long for the watch to report a look-worthy change, taking notifications as
// they come (several may be needed, one folder at a time).
bool ReportsWithin(FinishedWriteWatch& watch, int milliseconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{watch.GetDescriptor(), POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) == 1 && watch.TakeFinishedWrite())
            return true;
    }
}

std::string ParentOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// The folder and its parent, as far as they are missing.
void MakeFolders(const std::string& folder)
{
    mkdir(ParentOf(folder).c_str(), 0755);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
}

// The now-playing folder taken away and made again. Regression: the watch stayed on the old
// folder, so no finished write in the new one was ever seen, and titles waited for the poll.
struct ComebackCase
{
    const char* name;
    std::function<void(const std::string& folder)> takeAway;
    bool lookInBetween;  // whether the watch sees the folder gone before it comes back
};

void PrintTo(const ComebackCase& c, std::ostream* os)
{
    *os << c.name;
}

class FolderComebackTest : public testing::TestWithParam<ComebackCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        m_folder = m_dir / "Station/Aircue data";
        MakeFolders(m_folder);
        m_file = m_folder + "/CurrentSong.txt";
    }

    TempFolder m_dir;
    std::string m_folder;
    std::string m_file;
};

TEST_P(FolderComebackTest, WatchFollowsTheFolderBack)
{
    FinishedWriteWatch watch;
    ASSERT_TRUE(watch.Start(m_file));
    GetParam().takeAway(m_folder);
    if (GetParam().lookInBetween)
    {
        EXPECT_FALSE(ReportsWithin(watch, 100));
        EXPECT_FALSE(watch.IsFolderWatched());
    }

    MakeFolders(m_folder);
    // The file may have been written before the watch was on the new folder: worth a look.
    EXPECT_TRUE(ReportsWithin(watch, 5000)) << "the folder's return was not reported";
    EXPECT_TRUE(watch.IsFolderWatched());

    WriteWhole(m_file, "A\n");
    EXPECT_TRUE(ReportsWithin(watch, 5000)) << "a write in the new folder was not seen";

    // Only the new folder counts: one moved away is no longer the file's.
    mkdir((m_dir / "Station/moved").c_str(), 0755);
    WriteWhole(m_dir / "Station/moved/CurrentSong.txt", "B\n");
    WriteWhole(m_dir / "Station/Other.txt", "C\n");
    EXPECT_FALSE(ReportsWithin(watch, 100));
}

void MoveAway(const std::string& folder)
{
    const std::string moved = ParentOf(folder) + "/moved";
    ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderComebackTest,
    testing::Values(
        ComebackCase{"DeletedAndMadeAgainAtOnce",
                     [](const std::string& folder) { ASSERT_EQ(rmdir(folder.c_str()), 0); },
                     false},
        ComebackCase{"DeletedThenMadeAgainLater",
                     [](const std::string& folder) { ASSERT_EQ(rmdir(folder.c_str()), 0); },
                     true},
        ComebackCase{"MovedAwayAndMadeAgainAtOnce", MoveAway, false},
        ComebackCase{"MovedAwayThenMadeAgainLater", MoveAway, true},
        ComebackCase{"ParentDeletedThenMadeAgainLater",
                     [](const std::string& folder)
                     {
                         ASSERT_EQ(rmdir(folder.c_str()), 0);
                         ASSERT_EQ(rmdir(ParentOf(folder).c_str()), 0);
                     },
                     true}),
    [](const testing::TestParamInfo<ComebackCase>& info) { return std::string(info.param.name); });
}
