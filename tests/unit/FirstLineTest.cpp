#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/feed/FirstLine.h"
#include "support/TempFolder.h"

namespace
{
using namespace std::string_literals;

std::string AllHighBytes()
{
    std::string bytes;
    for (int value = 0x80; value <= 0xFF; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

struct LineCase
{
    const char* name;
    std::string contents;
    std::string firstLine;
};

void PrintTo(const LineCase& lineCase, std::ostream* os)
{
    *os << lineCase.name;
}

// A folder of its own for each test, removed afterwards.
class FirstLineFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_dir = m_folder.Path();
    }

    std::string WriteFile(const std::string& contents)
    {
        const std::string path = m_dir + "/CurrentSong.txt";
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    TempFolder m_folder;
    std::string m_dir;
};

class FirstLineTest : public FirstLineFileTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(FirstLineTest, TakesTheBytesBeforeTheFirstLineEnd)
{
    EXPECT_EQ(ReadFirstLineBytes(WriteFile(GetParam().contents)), GetParam().firstLine);
}

const LineCase kLineCases[] = {
    {"LineFeed", "Song A\nSong B\n", "Song A"},
    {"CarriageReturnLineFeed", "Song A\r\nSong B\r\n", "Song A"},
    {"LoneCarriageReturn", "Song A\rSong B\r", "Song A"},
    {"LineFeedBeforeCarriageReturn", "Song A\n\rSong B", "Song A"},
    {"NoLineEnd", "Song A", "Song A"},
    {"EmptyFile", "", ""},
    {"BlankFirstLine", "\nSong B\n", ""},
    {"BlankFirstLineCrLf", "\r\nSong B\r\n", ""},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFSong A\n", "\xEF\xBB\xBFSong A"},
    {"HighBytesKept", AllHighBytes() + "\n" + AllHighBytes(), AllHighBytes()},
    {"ZeroByteKept", "Song\0A\nB"s, "Song\0A"s},
    {"SpacesLeftForTheCaller", " \tSong A \t\r\n", " \tSong A \t"},
    {"LineLongerThanOneRead", std::string(10000, 'x') + "\nrest", std::string(10000, 'x')},
    {"LineEndFirstByteOfSecondRead", std::string(4096, 'x') + "\r\nrest", std::string(4096, 'x')},
    {"CrLfSplitAcrossReads", std::string(4095, 'x') + "\r\nrest", std::string(4095, 'x')},
};

INSTANTIATE_TEST_SUITE_P(Cases, FirstLineTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info)
                         { return std::string(info.param.name); });

TEST_F(FirstLineFileTest, NothingToReadGivesAnEmptyLine)
{
    EXPECT_EQ(ReadFirstLineBytes(wxString(m_dir + "/missing.txt")), "");
    EXPECT_EQ(ReadFirstLineBytes(wxString()), "");
    EXPECT_EQ(ReadFirstLineBytes(wxString(m_dir)), "") << "a folder";

    const std::string unreadable = WriteFile("Song A\n");
    chmod(unreadable.c_str(), 0);
    if (geteuid() != 0)  // root reads it anyway
    {
        EXPECT_EQ(ReadFirstLineBytes(unreadable), "");
    }
}

TEST_F(FirstLineFileTest, PipeWithoutWriterReadsAsEmpty)
{
    const std::string path = m_dir + "/song.fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);

    std::future<std::string> line =
        std::async(std::launch::async, [&path] { return ReadFirstLineBytes(path); });
    const bool finished = line.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished)
    {
        // Releases a reader stuck in open().
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
    }
    EXPECT_TRUE(finished) << "opening the pipe waited for a writer";
    EXPECT_EQ(line.get(), "");
}

// The monitor reads only the file it looked at: one renamed into its place in between (a link
// swapped for one into /proc, say) is left for the next look.
TEST_F(FirstLineFileTest, ReadsOnlyTheFileThatWasLookedAt)
{
    const std::string path = WriteFile("Song A\n");
    struct stat looked;
    ASSERT_EQ(stat(path.c_str(), &looked), 0);
    EXPECT_EQ(ReadFirstLineBytesOf(path.c_str(), looked.st_dev, looked.st_ino), "Song A");

    const std::string staged = m_dir + "/staged.txt";
    std::ofstream(staged, std::ios::binary) << "Song B\n";
    ASSERT_EQ(rename(staged.c_str(), path.c_str()), 0);
    EXPECT_EQ(ReadFirstLineBytesOf(path.c_str(), looked.st_dev, looked.st_ino), std::nullopt);

    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_EQ(ReadFirstLineBytesOf(path.c_str(), looked.st_dev, looked.st_ino), std::nullopt);
}

// The bytes this process has read so far, as the kernel counts them.
long long BytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

TEST_F(FirstLineFileTest, HugeFileIsReadOnlyToItsFirstLineEnd)
{
    const std::string path = WriteFile("Song A\r\n");
    ASSERT_EQ(truncate(path.c_str(), 100LL * 1024 * 1024), 0);  // sparse: no disk used
    const long long before = BytesReadByProcess();
    ASSERT_GE(before, 0) << "no /proc/self/io";

    EXPECT_EQ(ReadFirstLineBytes(path), "Song A");

    EXPECT_LT(BytesReadByProcess() - before, 1024 * 1024);
}
}
