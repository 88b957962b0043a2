// The watch on one file's finished writes, on a real folder: what a writer does, and whether the
// watch reports it once the writer is done.
#include <functional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/FinishedWriteWatch.h"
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
}
