#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "feed/FirstLine.h"
#include "feed/NowPlayingMonitor.h"
#include "support/TempFolder.h"

namespace
{
// A now-playing path that is not a plain small file. Make() builds it in the folder and
// returns a cleanup (a writer to close, say) or nothing.
struct HostileFileCase
{
    const char* name;
    std::function<std::function<void()>(const std::string& path)> make;
    std::string firstLine;  // what ReadFirstLineBytes must give
    bool countsAsFile;      // whether the monitor hands out a title for it
};

void PrintTo(const HostileFileCase& fileCase, std::ostream* os)
{
    *os << fileCase.name;
}

std::function<void()> NoCleanup()
{
    return [] {};
}

const HostileFileCase kHostileFiles[] = {
    {"PipeWithSilentWriter",
     [](const std::string& path)
     {
         mkfifo(path.c_str(), 0600);
         const int writer = open(path.c_str(), O_RDWR | O_CLOEXEC);  // holds it, writes nothing
         return std::function<void()>([writer] { close(writer); });
     },
     "", false},
    {"HugeFileWithoutLineEnd",
     [](const std::string& path)
     {
         std::ofstream(path, std::ios::binary) << std::string(kFirstLineLimit + 5000, 'x');
         truncate(path.c_str(), 200LL * 1024 * 1024);  // the rest is zero bytes, still no end
         return NoCleanup();
     },
     std::string(kFirstLineLimit, 'x'), true},
    {"LinkToDevZero",
     [](const std::string& path)
     {
         symlink("/dev/zero", path.c_str());
         return NoCleanup();
     },
     "", false},
    {"Folder",
     [](const std::string& path)
     {
         mkdir(path.c_str(), 0700);
         return NoCleanup();
     },
     "", false},
};

class FirstLineLimitsTest : public ::testing::TestWithParam<HostileFileCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        m_path = m_dir / "CurrentSong.txt";
        m_cleanup = GetParam().make(m_path);
    }

    void TearDown() override
    {
        m_cleanup();
    }

    // Runs the call on a thread of its own; false when it did not return within the bound.
    template <typename Result>
    bool ReturnsWithinBound(std::function<Result()> call, Result& result)
    {
        auto pending = std::async(std::launch::async, call);
        if (pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        {
            m_cleanup();  // a reader stuck on the pipe sees its end
            m_cleanup = [] {};
            pending.wait();
            return false;
        }
        result = pending.get();
        return true;
    }

    TempFolder m_dir;
    std::string m_path;
    std::function<void()> m_cleanup = [] {};
};

TEST_P(FirstLineLimitsTest, ReadReturnsAtOnceWithAtMostTheLimit)
{
    std::string line;
    const std::string path = m_path;
    ASSERT_TRUE(ReturnsWithinBound<std::string>([path] { return ReadFirstLineBytes(path); }, line))
        << "the read blocked";
    EXPECT_EQ(line.size(), GetParam().firstLine.size());
    EXPECT_EQ(line, GetParam().firstLine);
}

TEST_P(FirstLineLimitsTest, MonitorTickReturnsAndHandsOutOnlyARegularFile)
{
    std::optional<wxString> title;
    const std::string path = m_path;
    ASSERT_TRUE(ReturnsWithinBound<std::optional<wxString>>(
        [path]
        {
            NowPlayingMonitor monitor;
            monitor.SetPath(path);
            return monitor.CheckForNewTitle("Static");
        },
        title))
        << "the tick blocked";
    EXPECT_EQ(title.has_value(), GetParam().countsAsFile);
    if (title && GetParam().countsAsFile)
    {
        EXPECT_EQ(title->length(), GetParam().firstLine.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstLineLimitsTest, ::testing::ValuesIn(kHostileFiles),
                         [](const ::testing::TestParamInfo<HostileFileCase>& info)
                         { return std::string(info.param.name); });
}
