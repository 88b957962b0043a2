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

#include "engine/encoder/TextBytes.h"
#include "engine/feed/FirstLine.h"
#include "engine/feed/NowPlayingMonitor.h"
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

// A first line longer than the limit, and where the cut leaves it. Regression: a UTF-8 line cut
// inside a character was no longer valid UTF-8 and was read as ISO-8859-1 whole, so every
// "ó" of it went on air as "Ã³".
struct CutCase
{
    const char* name;
    std::string line;  // longer than the limit, no line end before it
    std::size_t kept;  // the bytes that remain
    bool utf8;         // whether the title reads them as UTF-8 (else as ISO-8859-1)
};

void PrintTo(const CutCase& cutCase, std::ostream* os)
{
    *os << cutCase.name;
}

// The start of the line up to `length` bytes, then `tail`: a character the limit may fall in.
std::string LineOf(const std::string& start, std::size_t length, const std::string& tail)
{
    std::string line = start;
    line.resize(length, 'x');
    return line + tail + "more\n";
}

const std::string kUtf8Start = "Canci\xC3\xB3n ";
const std::string kLatin1Start = "Caf\xE9 ";

const CutCase kCutCases[] = {
    {"TwoByteCharacterCutAfterOne", LineOf(kUtf8Start, kFirstLineLimit - 1, "\xC3\xB3"),
     kFirstLineLimit - 1, true},
    {"ThreeByteCharacterCutAfterTwo", LineOf(kUtf8Start, kFirstLineLimit - 2, "\xE2\x82\xAC"),
     kFirstLineLimit - 2, true},
    {"FourByteCharacterCutAfterOne", LineOf(kUtf8Start, kFirstLineLimit - 1, "\xF0\x9F\x98\x80"),
     kFirstLineLimit - 1, true},
    {"FourByteCharacterCutAfterThree",
     LineOf(kUtf8Start, kFirstLineLimit - 3, "\xF0\x9F\x98\x80"), kFirstLineLimit - 3, true},
    {"WholeCharacterEndsAtTheLimit", LineOf(kUtf8Start, kFirstLineLimit - 2, "\xC3\xB3"),
     kFirstLineLimit, true},
    // Not UTF-8 before the cut: every byte is a whole character, and all of them stay.
    {"Latin1KeepsItsLastByte", LineOf(kLatin1Start, kFirstLineLimit - 1, "\xC3\xB3"),
     kFirstLineLimit, false},
};

class FirstLineCutTest : public ::testing::TestWithParam<CutCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        m_path = m_dir / "CurrentSong.txt";
        std::ofstream(m_path, std::ios::binary) << GetParam().line;
    }

    TempFolder m_dir;
    std::string m_path;
};

TEST_P(FirstLineCutTest, CutsAtAWholeCharacterThenDecides)
{
    const std::string kept = GetParam().line.substr(0, GetParam().kept);
    EXPECT_EQ(ReadFirstLineBytes(m_path), kept);

    NowPlayingMonitor monitor;
    monitor.SetPath(m_path);
    const std::optional<wxString> title = monitor.CheckForNewTitle("Static");
    ASSERT_TRUE(title.has_value());
    const wxString expected = GetParam().utf8 ? wxString::FromUTF8(kept) : FromFileBytes(kept);
    EXPECT_EQ(*title, expected);
    EXPECT_TRUE(title->StartsWith(GetParam().utf8 ? wxString(L"Canci\u00F3n")
                                                  : wxString(L"Caf\u00E9")));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstLineCutTest, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase>& info)
                         { return std::string(info.param.name); });
}
