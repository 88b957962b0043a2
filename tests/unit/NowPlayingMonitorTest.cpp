// One tick of the now-playing monitor at a time, on real files in a temporary folder, with no
// window: which versions of the file count as new, what title each one gives, the title that
// stays pending in unattended operation, and what an unchanged tick costs.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/encoder/TextBytes.h"
#include "engine/feed/NowPlayingMonitor.h"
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

    void SetSongTime(long long milliseconds, long nanoseconds = 0)
    {
        ASSERT_TRUE(::SetSongTime(m_songFile, milliseconds, nanoseconds));
    }

    // Writes the new contents into a file of its own and renames that over the song file, as a
    // playout program that replaces the file whole does.
    void ReplaceSong(const std::string& bytes, long long milliseconds)
    {
        const std::string staged = m_folder / "CurrentSong.tmp";
        std::ofstream(staged, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(::SetSongTime(staged, milliseconds));
        ASSERT_EQ(rename(staged.c_str(), m_songFile.c_str()), 0);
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
    FileCase{"NothingAtAllGivesEmpty", "", "", ""},
    // Control characters are no text: each becomes a space, and trimming takes those at the
    // edges. A link to a binary file once put its bytes, escapes and all, on air.
    FileCase{"ControlsInsideBecomeSpaces", "Song\x01" "A\tB\x1F" "C\x7F" "D\n", "Station",
             "Song A B C D"},
    FileCase{"ZeroByteBecomesSpace", std::string("Song\0A\n", 7), "Station", "Song A"},
    FileCase{"ControlsAtTheEdgesAreTrimmed", std::string("\x02\x1BSong A\x7F\0\n", 12),
             "Station", "Song A"},
    FileCase{"OnlyControlsGiveStaticText", "\x01\x02\x7F\x1B\n", "Station", "Station"},
    FileCase{"Utf8WithControlsStaysUtf8", "Canci\xC3\xB3n\x07!\n", "Station", "Canci\xF3n !"},
    FileCase{"Latin1WithAnEscapeSequence", "Caf\xE9\x1B[31m\n", "Station", "Caf\xE9 [31m"},
    // C1 controls too: U+009B opens a terminal's control sequence as ESC [ does, U+009D an
    // operating system command, whether the line is UTF-8 or single bytes.
    FileCase{"Utf8C1ControlsBecomeSpaces", "Song\xC2\x9B" "31mA\xC2\x9D" "0;x\xC2\x9C\xC2\x80\n",
             "Station", "Song 31mA 0;x"},
    FileCase{"Latin1C1ControlsBecomeSpaces", "Caf\xE9\x9B" "31m\x85x\x9F\n", "Station",
             "Caf\xE9 31m x"},
    FileCase{"Latin1NextToC1Kept", "\xA0\xFF\x9F\xA1\n", "Station", "\xA0\xFF \xA1"}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// How the playout program leaves the file before a tick.
enum class Writer
{
    TruncateOnly,     // opened for writing, emptied, nothing written yet
    WriteInPlace,     // truncated and written
    RewriteSameSize,  // truncated and written once the change-time clock has moved on
    ReplaceWhole,     // written to another file and renamed over it
    Nothing,          // not touched since the last tick
};

struct VersionStep
{
    const char* what;
    Writer writer;
    const char* contents;
    long long fileTime;  // milliseconds after the base time
    const char* title;   // null: the tick hands out nothing
};

// A version is new when its modification time is later, or the same with another size, inode
// or change time; an earlier time is never taken up.
TEST_F(NowPlayingMonitorTest, LaterTimeOrAnotherFileAtTheSameTimeIsNew)
{
    const VersionStep steps[] = {
        // Regression: a tick between the playout program's truncating open and its write gave
        // out the empty file, and the finished file, stamped the same millisecond, never went
        // out: the wrong title stayed on air for the whole song.
        {"truncating open", Writer::TruncateOnly, "", 0, "Station"},
        {"its write, same time", Writer::WriteInPlace, "Song A\n", 0, "Song A"},
        {"untouched", Writer::Nothing, nullptr, 0, nullptr},
        {"same size and time, new change time", Writer::RewriteSameSize, "Song B\n", 0, "Song B"},
        {"another file renamed in, same size and time", Writer::ReplaceWhole, "Song C\n", 0,
         "Song C"},
        {"earlier time", Writer::WriteInPlace, "Three\n", -5000, nullptr},
        {"the same title one millisecond later", Writer::WriteInPlace, "Song C\n", 1, "Song C"},
        {"untouched again", Writer::Nothing, nullptr, 1, nullptr},
    };
    long long lastTime = 0;
    for (const VersionStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        switch (step.writer)
        {
        case Writer::TruncateOnly:
        {
            const int fd = open(m_songFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            close(fd);
            SetSongTime(step.fileTime);
            break;
        }
        case Writer::RewriteSameSize:
            ASSERT_TRUE(WaitForChangeTimeToMove(m_songFile));
            WriteSong(step.contents, step.fileTime);
            break;
        case Writer::WriteInPlace:
            WriteSong(step.contents, step.fileTime);
            break;
        case Writer::ReplaceWhole:
            ReplaceSong(step.contents, step.fileTime);
            break;
        case Writer::Nothing:
            break;
        }
        const std::optional<wxString> title = Tick();
        EXPECT_EQ(title.has_value(), step.title != nullptr);
        if (step.title && title)
        {
            EXPECT_EQ(*title, step.title);
            lastTime = step.fileTime;
        }
        EXPECT_EQ(m_monitor.GetLastChange(), TimeAt(lastTime));
    }
}

// Times are compared to the nanosecond: a version stamped earlier within the same millisecond
// is an earlier one, even though its size differs.
TEST_F(NowPlayingMonitorTest, EarlierWithinTheSameMillisecondIsNotTakenUp)
{
    WriteSong("Song A\n", 5);
    SetSongTime(5, 200);
    ASSERT_EQ(Tick(), wxString("Song A"));

    WriteSong("Song BB\n", 5);
    SetSongTime(5, 100);
    EXPECT_FALSE(Tick().has_value());

    SetSongTime(5, 300);
    EXPECT_EQ(Tick(), wxString("Song BB"));
    EXPECT_EQ(m_monitor.GetLastChange(), TimeAt(5));
}

// A finished-write notice makes the next tick read the file even when it looks unchanged, and
// hand out its title unless that already went out.
TEST_F(NowPlayingMonitorTest, FinishedWriteNoticeReadsTheFileAgain)
{
    WriteSong("Song A\n", 0);
    ASSERT_EQ(Tick(), wxString("Song A"));
    m_monitor.NoteFinishedWrite();
    EXPECT_FALSE(Tick().has_value()) << "the notice was for what already went out";

    // Rewritten at once: the change time may not have moved, the notice still brings it.
    WriteSong("Song B\n", 0);
    m_monitor.NoteFinishedWrite();
    EXPECT_EQ(Tick(), wxString("Song B"));

    // A version known only by its time looks the same in every other way; the notice reads it.
    m_monitor.SetLastChange(TimeAt(0));
    EXPECT_FALSE(Tick().has_value());
    m_monitor.NoteFinishedWrite();
    EXPECT_EQ(Tick(), wxString("Song B"));
    EXPECT_FALSE(Tick().has_value());

    // An earlier version stays unread, notice or not.
    WriteSong("Song C\n", -1);
    m_monitor.NoteFinishedWrite();
    EXPECT_FALSE(Tick().has_value());
    EXPECT_EQ(m_monitor.GetLastChange(), TimeAt(0));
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

// Regression: a now-playing file made a link to /proc/self/environ put the program's
// environment on air. Whatever resolves into /proc, /sys or /dev counts as no file.
struct SystemFileCase
{
    const char* name;
    std::string target;  // where the now-playing path leads
    bool viaLinks;       // through a link (two, when the target is relative)
};

void PrintTo(const SystemFileCase& fileCase, std::ostream* os)
{
    *os << fileCase.name;
}

class SystemFileIsNoFile : public NowPlayingMonitorTest,
                           public testing::WithParamInterface<SystemFileCase>
{
protected:
    void TearDown() override
    {
        if (!m_shmFile.empty())
            unlink(m_shmFile.c_str());
    }

    // A regular file of this test's own in /dev/shm, the one place under /dev one can write.
    std::string MakeShmFile()
    {
        m_shmFile = "/dev/shm/telvio-song-" + std::to_string(getpid());
        std::ofstream(m_shmFile) << "Song from /dev\n";
        return m_shmFile;
    }

    std::string m_shmFile;
};

TEST_P(SystemFileIsNoFile, HandsOutNothingAndCostsNothingOnLaterTicks)
{
    std::string target = GetParam().target;
    if (target == "shm")
        target = MakeShmFile();
    const std::string fromFolder = target[0] == '/' ? target : m_folder / target;
    struct stat info;
    if (stat(fromFolder.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        GTEST_SKIP() << target << " is no regular file here";

    if (!GetParam().viaLinks)
    {
        m_monitor.SetPath(target);
    }
    else if (target[0] == '/')
    {
        ASSERT_EQ(symlink(target.c_str(), m_songFile.c_str()), 0);
    }
    else
    {
        const std::string middle = m_folder / "middle";
        ASSERT_EQ(symlink(target.c_str(), middle.c_str()), 0);
        ASSERT_EQ(symlink("middle", m_songFile.c_str()), 0);
    }

    EXPECT_FALSE(Tick().has_value());
    bool handedOut = true;
    EXPECT_EQ(AllocationsOfOneTick("Station", handedOut), 0);
    EXPECT_FALSE(handedOut);
    EXPECT_FALSE(m_monitor.GetLastChange().IsValid());

    // Pointed back at a real file, the link is followed again.
    if (GetParam().viaLinks)
    {
        const std::string real = m_folder / "real.txt";
        std::ofstream(real) << "Song A\n";
        const std::string staged = m_folder / "staged-link";
        ASSERT_EQ(symlink(real.c_str(), staged.c_str()), 0);
        ASSERT_EQ(rename(staged.c_str(), m_songFile.c_str()), 0);
        EXPECT_EQ(Tick(), wxString("Song A"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemFileIsNoFile, testing::Values(
    SystemFileCase{"LinkToProcEnviron", "/proc/self/environ", true},
    SystemFileCase{"PathInProc", "/proc/self/environ", false},
    SystemFileCase{"RelativeLinksIntoProc",
                   "../../../../../../../../../../../../proc/self/cmdline", true},
    SystemFileCase{"LinkIntoSys", "/sys/kernel/uevent_seqnum", true},
    SystemFileCase{"LinkToARegularFileUnderDev", "shm", true}),
    [](const testing::TestParamInfo<SystemFileCase>& info)
    { return std::string(info.param.name); });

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
