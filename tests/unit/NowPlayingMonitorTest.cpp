// One tick of the now-playing monitor at a time, on real files in a temporary folder, with no
// window: which versions of the file count as new, what title each one gives, the title that
// stays pending in unattended operation, and what an unchanged tick costs.
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "encoder/TextBytes.h"
#include "feed/NowPlayingMonitor.h"
#include "support/SongFileTimes.h"
#include "support/TempFolder.h"
#include "support/UnitAllocationCount.h"

namespace
{
class NowPlayingMonitorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_songFile = m_folder / "CurrentSong.txt";
        m_monitor.SetPath(m_songFile);
    }

    // Writes the now-playing file as the playout program would and sets its modification time.
    void WriteSong(const std::string& bytes, long long milliseconds)
    {
        std::ofstream(m_songFile, std::ios::binary | std::ios::trunc) << bytes;
        SetSongTime(milliseconds);
    }

    void SetSongTime(long long milliseconds)
    {
        ASSERT_TRUE(::SetSongTime(m_songFile, milliseconds));
    }

    // Each version a second newer than the last.
    void WriteVersion(const std::string& bytes)
    {
        m_versionTime += 1000;
        WriteSong(bytes, m_versionTime);
    }

    std::optional<wxString> Tick(const wxString& staticText = "Station")
    {
        return m_monitor.CheckForNewTitle(staticText);
    }

    // How many allocations one tick made, and whether it handed out a title.
    long AllocationsOfOneTick(const wxString& staticText, bool& handedOut)
    {
        const long before = AllocationCount();
        handedOut = m_monitor.CheckForNewTitle(staticText).has_value();
        return AllocationCount() - before;
    }

    TempFolder m_folder;
    std::string m_songFile;
    NowPlayingMonitor m_monitor;
    long long m_versionTime = 0;
};

struct FileCase
{
    const char* name;
    std::string contents;
    const char* staticText;
    std::string title;  // the bytes of the title handed out
};

void PrintTo(const FileCase& fileCase, std::ostream* os)
{
    *os << fileCase.name;
}

class TitleOfTheFile : public NowPlayingMonitorTest, public testing::WithParamInterface<FileCase>
{
};

TEST_P(TitleOfTheFile, IsTheTrimmedFirstLineOrTheStaticText)
{
    WriteSong(GetParam().contents, 250);

    const std::optional<wxString> title = Tick(GetParam().staticText);

    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(*title, FromFileBytes(GetParam().title));
    EXPECT_EQ(m_monitor.GetLastChange(), TimeAt(250));
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleOfTheFile, testing::Values(
    FileCase{"LineFeed", "Song A\nSong B\n", "Station", "Song A"},
    FileCase{"CarriageReturnLineFeed", "Song A\r\nSong B\r\n", "Station", "Song A"},
    FileCase{"LoneCarriageReturn", "Song A\rSong B\r", "Station", "Song A"},
    FileCase{"NoLineEnd", "Song A", "Station", "Song A"},
    FileCase{"SurroundingSpacesAndTabs", " \t Song  A \t \r\nB", "Station", "Song  A"},
    FileCase{"VerticalTabAndFormFeed", "\v\fSong A\f\v\n", "Station", "Song A"},
    FileCase{"NoBreakSpaceIsNoWhiteSpace", "\xA0Song A\xA0\n", "Station", "\xA0Song A\xA0"},
    // A UTF-8 line is read as UTF-8; its byte-order mark is no text.
    FileCase{"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBFSong A\r\n", "Station", "Song A"},
    FileCase{"Utf8ReadAsUtf8", "Canci\xC3\xB3n\n", "Station", "Canci\xF3n"},
    FileCase{"HighBytesKept", "Caf\xE9 \xFF\xC3\xA9\n", "Station", "Caf\xE9 \xFF\xC3\xA9"},
    FileCase{"EmptyFileGivesStaticTextUntrimmed", "", "  Station  ", "  Station  "},
    FileCase{"BlankFirstLineGivesStaticText", "\nSong B\n", " Station", " Station"},
    FileCase{"SpacesOnlyFirstLineGivesStaticText", " \t \r\nSong B\r\n", "Station ", "Station "},
    FileCase{"NothingAtAllGivesEmpty", "", "", ""}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

struct TimeStep
{
    const char* contents;
    long long fileTime;  // milliseconds after the base time
    const char* title;   // null: the tick hands out nothing
};

// Only a strictly later modification time counts; the contents do not.
TEST_F(NowPlayingMonitorTest, OnlyALaterModificationTimeIsNew)
{
    const TimeStep steps[] = {
        {"One\n", 0, "One"},
        {"Two\n", 0, nullptr},        // new text, same time
        {"Three\n", -5000, nullptr},  // new text, earlier time
        {"One\n", 1, "One"},          // the same title, one millisecond later
        {"Four\n", 2, "Four"},
        {"Five\n", 2, nullptr},
    };
    long long lastTime = 0;
    for (const TimeStep& step : steps)
    {
        SCOPED_TRACE(step.contents);
        WriteSong(step.contents, step.fileTime);
        const std::optional<wxString> title = Tick();
        EXPECT_EQ(title.has_value(), step.title != nullptr);
        if (step.title)
        {
            EXPECT_EQ(*title, step.title);
            lastTime = step.fileTime;
        }
        EXPECT_EQ(m_monitor.GetLastChange(), TimeAt(lastTime));
    }
}

TEST_F(NowPlayingMonitorTest, MissingFileIsWaitedForSilently)
{
    EXPECT_FALSE(Tick().has_value());
    EXPECT_FALSE(m_monitor.GetLastChange().IsValid());

    WriteSong("Song A\n", 0);
    EXPECT_EQ(Tick(), wxString("Song A"));

    unlink(m_songFile.c_str());
    EXPECT_FALSE(Tick().has_value());

    WriteSong("Song B\n", -1);  // back, but older than what went out
    EXPECT_FALSE(Tick().has_value());
    SetSongTime(1);
    EXPECT_EQ(Tick(), wxString("Song B"));
}

TEST_F(NowPlayingMonitorTest, NoPathMeansNothingToWatch)
{
    WriteSong("Song A\n", 0);
    m_monitor.SetPath(wxString());

    EXPECT_FALSE(Tick().has_value());
    EXPECT_FALSE(m_monitor.GetLastChange().IsValid());
}

// A new connection sends the file as it is, even when that version went out before.
TEST_F(NowPlayingMonitorTest, ResetHandsOutTheSameVersionAgain)
{
    WriteSong("Song A\n", 0);
    ASSERT_EQ(Tick(), wxString("Song A"));
    ASSERT_FALSE(Tick().has_value());

    m_monitor.Reset();

    EXPECT_EQ(Tick(), wxString("Song A"));
}
// ---- Unattended operation: the title stays pending until the window says it went out ----

TEST_F(NowPlayingMonitorTest, HandsOutTheFirstLineDecoded)
{
    WriteVersion("  Canci\xC3\xB3n  \r\nnext");
    EXPECT_EQ(m_monitor.CheckForNewTitle("static"), wxString(L"Canci\u00F3n"));
    EXPECT_EQ(m_monitor.CheckForNewTitle("static"), std::nullopt);
}

TEST_F(NowPlayingMonitorTest, EachVersionIsHandedOutOnce)
{
    WriteVersion("One");
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), wxString("One"));
    EXPECT_EQ(m_monitor.CheckForNewTitle(""), std::nullopt);
}

// ---- Cost: a tick that finds the file unchanged runs twice a second for as long as the
// program is connected; it must do no more than look at the file's time, and allocate nothing.

TEST_F(NowPlayingMonitorTest, UnchangedFileTickAllocatesNothing)
{
    WriteVersion("Artist - Title\n");
    const wxString staticText = "Station";
    ASSERT_TRUE(m_monitor.CheckForNewTitle(staticText));

    bool handedOut = true;
    EXPECT_EQ(AllocationsOfOneTick(staticText, handedOut), 0);
    EXPECT_FALSE(handedOut);

    // A file that is gone, or no path at all, costs no allocation either.
    unlink(m_songFile.c_str());
    EXPECT_EQ(AllocationsOfOneTick(staticText, handedOut), 0);
    EXPECT_FALSE(handedOut);
    m_monitor.SetPath(wxString());
    EXPECT_EQ(AllocationsOfOneTick(staticText, handedOut), 0);
    EXPECT_FALSE(handedOut);
}

// The counter does see a tick's work: the one that reads a new title allocates.
TEST_F(NowPlayingMonitorTest, ChangedFileTickIsSeenByTheCounter)
{
    WriteVersion("Artist - Title\n");
    ASSERT_TRUE(m_monitor.CheckForNewTitle("Station"));

    WriteVersion("Another - Song\n");
    bool handedOut = false;
    EXPECT_GT(AllocationsOfOneTick("Station", handedOut), 0);
    EXPECT_TRUE(handedOut);
}
}
