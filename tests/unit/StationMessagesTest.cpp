// Scheduled messages on the wire, decided by the controller on the test's clocks: the turns of
// the title and the messages in PIRA and UECP bytes, RT+ with the title only, a message
// instead of the title, a PS message, no active message (nothing changes), and the as-run
// record of what went out. The port is a pseudo-terminal.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/UecpFrames.h"
#include "engine/station/StationController.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "support/SongFileTimes.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
using Clock = StationController::Clock;
using std::chrono::seconds;

// Thursday 15 January 2026, 08:00:00 local time.
wxDateTime Morning()
{
    return wxDateTime(15, wxDateTime::Jan, 2026, 8, 0, 0);
}

ScheduledMessage Message(const char* text, int secondsOnAir = 10, const char* hours = "")
{
    ScheduledMessage message;
    message.text = text;
    message.seconds = secondsOnAir;
    if (*hours)
        message.schedule.hours = ParseMessageHours(hours).value();
    return message;
}

class StationMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_pty.IsOpen());
        m_run.settings.comPort = m_pty.SlavePath();
        m_run.settings.protocol = EncoderProtocol::Pira;
        m_run.settings.ps = "RADIO";
        m_run.settings.rt = "Typed RT";
        m_run.settings.staticText = "Station slogan";
        m_run.settings.sendCurrent = true;
        m_run.nowPlayingPath = m_folder / "CurrentSong.txt";
        m_input.sendCurrent = true;
        m_input.ps = "RADIO";
        m_input.rt = "Typed RT";
        m_input.staticText = "Station slogan";
    }

    void Start(StationController& station)
    {
        station.Configure(m_run);
        ASSERT_EQ(station.Connect(), StationController::ConnectResult::Connected);
    }

    void WriteSong(const std::string& line)
    {
        m_songTime += 1000;
        std::ofstream(m_run.nowPlayingPath.ToStdString(), std::ios::trunc) << line;
        ASSERT_TRUE(SetSongTime(m_run.nowPlayingPath.ToStdString(), m_songTime));
    }

    // One tick at start + at (seconds), the wall clock as far past 08:00; what it sent (the
    // bytes in m_sent) and said.
    SongTickResult TickAt(StationController& station, int at)
    {
        SongTickHooks hooks;
        hooks.now = [this, at] { return m_start + seconds(at); };
        hooks.wallTime = [this, at] { return m_wallStart + wxTimeSpan::Seconds(at); };
        const SongTickResult result = station.Tick(m_input, hooks);
        m_sent = m_pty.ReadAvailable(result.send ? 100 : 0);
        return result;
    }

    TempFolder m_folder;
    PtyPair m_pty;
    ScopedPause m_noPauses;
    RunConfiguration m_run;
    SongTickInput m_input;
    long long m_songTime = 0;
    std::string m_sent;
    const Clock::time_point m_start = Clock::time_point() + std::chrono::hours(1);
    wxDateTime m_wallStart = Morning();
};

bool Holds(const std::string& bytes, const std::string& part)
{
    return bytes.find(part) != std::string::npos;
}

TEST_F(StationMessagesTest, PiraTitleAndMessagesTakeTurnsWithRtPlusOnTheTitleOnly)
{
    m_run.settings.feedFormat.rtPlus = true;
    m_run.settings.messages = {Message("Call 555 1234"), Message("Morning show", 5)};
    m_run.settings.asRunLog = m_folder / "asrun.tsv";
    StationController station;
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");

    SongTickResult result = TickAt(station, 0);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 0);
    EXPECT_TRUE(Holds(m_sent, "RT1=Queen - Bohemian Rhapsody\r")) << m_sent;
    EXPECT_TRUE(Holds(m_sent, "RTPRUN=1\r")) << m_sent;
    EXPECT_TRUE(result.status.detail.empty());

    EXPECT_FALSE(TickAt(station, 29).send) << "the title has 30 s";

    result = TickAt(station, 30);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 1);
    EXPECT_EQ(m_sent, "DPS1=RADIO\rRTPRUN=0\rRT1=Call 555 1234\r")
        << "a new RT, and no item runs in it";
    EXPECT_NE(result.status.detail.Find("Call 555 1234"), wxNOT_FOUND) << result.status.detail;

    EXPECT_FALSE(TickAt(station, 39).send);
    result = TickAt(station, 40);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 2);
    EXPECT_EQ(m_sent, "DPS1=RADIO\rRT1=Morning show\r");

    result = TickAt(station, 45);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 0);
    EXPECT_TRUE(Holds(m_sent, "RT1=Queen - Bohemian Rhapsody\r")) << m_sent;
    EXPECT_TRUE(Holds(m_sent, "RTPRUN=1\r")) << m_sent;

    // A new title goes at once, in the middle of a message's time.
    ASSERT_TRUE(TickAt(station, 75).send);
    WriteSong("Abba - Waterloo");
    result = TickAt(station, 78);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->title, "Abba - Waterloo");
    EXPECT_TRUE(Holds(m_sent, "RT1=Abba - Waterloo\r")) << m_sent;
    EXPECT_FALSE(TickAt(station, 107).send) << "its 30 s start again";

    // The record: the time and offset, the encoder, the texts and the title's RT+ items.
    const std::string record = ReadWholeFile(m_run.settings.asRunLog.ToStdString());
    const std::string port = m_pty.SlavePath();
    EXPECT_TRUE(Holds(record, "time\tencoder\tps\trt\trtplus\n")) << record;
    EXPECT_TRUE(Holds(record, "T08:00:00")) << record;
    EXPECT_TRUE(Holds(record, "\t" + port +
                                  "\tRADIO\tQueen - Bohemian Rhapsody\tITEM.TITLE=Bohemian "
                                  "Rhapsody;ITEM.ARTIST=Queen\n"))
        << record;
    EXPECT_TRUE(Holds(record, "T08:00:30")) << record;
    EXPECT_TRUE(Holds(record, "\t" + port + "\tRADIO\tCall 555 1234\t\n")) << record;
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 1 + 6) << record;
}

// The text of each RadioText element of the UECP frames in the bytes, with its A/B flag.
std::vector<std::pair<std::string, int>> UecpRadioTexts(const std::string& bytes)
{
    std::vector<std::pair<std::string, int>> texts;
    for (std::size_t start = bytes.find('\xFE'); start != std::string::npos;
         start = bytes.find('\xFE', start + 1))
    {
        const std::size_t end = bytes.find('\xFF', start);
        if (end == std::string::npos)
            break;
        const std::optional<std::string> body = UnstuffUecpBytes(bytes.substr(start + 1, end - start - 1));
        if (!body || body->size() < 10)
            continue;
        // address (2), sequence, length, then the element; the CRC (2) ends it.
        const std::string element = body->substr(4, body->size() - 6);
        if (static_cast<unsigned char>(element[0]) == 0x0A)
            texts.emplace_back(element.substr(5), element[4] & 0x01);
    }
    return texts;
}

TEST_F(StationMessagesTest, UecpEachTurnIsANewRadioTextWithItsFlagFlipped)
{
    m_run.settings.protocol = EncoderProtocol::Uecp;
    m_run.settings.messages = {Message("Call 555 1234")};
    StationController station;
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");

    std::vector<std::pair<std::string, int>> seen;
    for (int at : {0, 30, 40, 70})
    {
        ASSERT_TRUE(TickAt(station, at).send) << at;
        const auto texts = UecpRadioTexts(m_sent);
        ASSERT_EQ(texts.size(), 1u) << at;
        seen.push_back(texts.front());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"Queen - Bohemian Rhapsody", 0},
                                                               {"Call 555 1234", 1},
                                                               {"Queen - Bohemian Rhapsody", 0},
                                                               {"Call 555 1234", 1}}));
}

TEST_F(StationMessagesTest, MessageInsteadOfTheTitleKeepsTheTitleOffAirUntilItsHoursEnd)
{
    ScheduledMessage overnight = Message("Overnight on Radio One", 10, "07:00-09:00");
    overnight.insteadOfTitle = true;
    m_run.settings.messages = {overnight};
    StationController station;
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");

    SongTickResult result = TickAt(station, 0);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 1);
    EXPECT_TRUE(Holds(m_sent, "RT1=Overnight on Radio One\r")) << m_sent;
    EXPECT_FALSE(Holds(m_sent, "Queen")) << m_sent;

    WriteSong("Abba - Waterloo");
    EXPECT_FALSE(TickAt(station, 5).send) << "a new title stays off air";
    EXPECT_FALSE(TickAt(station, 60).send) << "one message alone stays on air";

    // 09:00: the title that came meanwhile goes on air at once.
    m_wallStart = Morning() + wxTimeSpan::Hour() - wxTimeSpan::Seconds(61);
    result = TickAt(station, 61);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 0);
    EXPECT_TRUE(Holds(m_sent, "RT1=Abba - Waterloo\r")) << m_sent;
}

TEST_F(StationMessagesTest, PsMessageTakesThePsAndLeavesTheTitleInTheRt)
{
    ScheduledMessage slogan = Message("CALL US", 10);
    slogan.target = MessageTarget::Ps;
    m_run.settings.messages = {slogan};
    StationController station;
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");
    ASSERT_TRUE(TickAt(station, 0).send);

    const SongTickResult result = TickAt(station, 30);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->ps, "CALL US");
    EXPECT_EQ(result.send->rt, "Queen - Bohemian Rhapsody");
    EXPECT_TRUE(Holds(m_sent, "DPS1=CALL US\r")) << m_sent;
    EXPECT_TRUE(Holds(m_sent, "RT1=Queen - Bohemian Rhapsody\r")) << m_sent;
    ASSERT_TRUE(TickAt(station, 40).send);
    EXPECT_TRUE(Holds(m_sent, "DPS1=RADIO\r")) << m_sent;
}

TEST_F(StationMessagesTest, StaticTextTakesTurnsLikeATitle)
{
    m_run.settings.messages = {Message("Call 555 1234")};
    StationController station;
    Start(station);
    WriteSong("");
    ASSERT_TRUE(TickAt(station, 0).send);
    EXPECT_TRUE(Holds(m_sent, "RT1=Station slogan\r")) << m_sent;
    ASSERT_TRUE(TickAt(station, 30).send);
    EXPECT_TRUE(Holds(m_sent, "RT1=Call 555 1234\r")) << m_sent;
    ASSERT_TRUE(TickAt(station, 40).send);
    EXPECT_TRUE(Holds(m_sent, "RT1=Station slogan\r")) << m_sent;
}

// An operator told of a failure is not told again at every turn: the turns wait for a send
// that works. With nobody there the failed turn is retried at the paced retries.
TEST_F(StationMessagesTest, FailedTurnIsShownOnceAndTheTurnsWaitForASendThatWorks)
{
    const std::string link = m_folder / "ttyEncoder";
    ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), link.c_str()), 0);
    m_run.settings.comPort = link;
    m_run.settings.messages = {Message("Call 555 1234")};
    StationController station;
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");
    ASSERT_TRUE(TickAt(station, 0).send);

    ASSERT_EQ(unlink(link.c_str()), 0);
    SongTickResult result = TickAt(station, 30);
    ASSERT_TRUE(result.send);
    EXPECT_TRUE(IsSendFailure(result.outcome));
    for (int at : {40, 70, 80, 110})
        EXPECT_FALSE(TickAt(station, at).send) << at;

    ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), link.c_str()), 0);
    WriteSong("Abba - Waterloo");
    ASSERT_TRUE(TickAt(station, 120).send);
    EXPECT_TRUE(Holds(m_sent, "RT1=Abba - Waterloo\r")) << m_sent;
    result = TickAt(station, 150);
    ASSERT_TRUE(result.send) << "the turns go on";
    EXPECT_EQ(result.send->messageNumber, 1);
}

TEST_F(StationMessagesTest, UnattendedFailedTurnIsRetriedWithWhatIsOnAirThen)
{
    const std::string link = m_folder / "ttyEncoder";
    ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), link.c_str()), 0);
    m_run.settings.comPort = link;
    m_run.settings.messages = {Message("Call 555 1234")};
    StationController station(Attendance::Nobody);
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");
    ASSERT_TRUE(TickAt(station, 0).send);

    ASSERT_EQ(unlink(link.c_str()), 0);
    SongTickResult result = TickAt(station, 30);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.logPriority, StationLogPriority::Error);
    EXPECT_FALSE(TickAt(station, 30).send) << "the pause before the retry";
    ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), link.c_str()), 0);
    result = TickAt(station, 31);
    ASSERT_TRUE(result.send) << "retried after a second";
    EXPECT_EQ(result.send->messageNumber, 1);
    EXPECT_TRUE(Holds(m_sent, "RT1=Call 555 1234\r")) << m_sent;
    EXPECT_EQ(result.logPriority, StationLogPriority::Notice) << "working again";

    // The title's turn fails: the title is owed like a new one, and once a retry gets it
    // through it has its whole time on air.
    ASSERT_EQ(unlink(link.c_str()), 0);
    result = TickAt(station, 61);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 0);
    ASSERT_TRUE(TickAt(station, 62).send);
    ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), link.c_str()), 0);
    result = TickAt(station, 91);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 0);
    EXPECT_TRUE(Holds(m_sent, "RT1=Queen - Bohemian Rhapsody\r")) << m_sent;
    EXPECT_FALSE(TickAt(station, 120).send);
    result = TickAt(station, 121);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.send->messageNumber, 1);
}

// Messages that are not active leave the station exactly as it is without any: the same bytes,
// and nothing between songs.
TEST_F(StationMessagesTest, NoActiveMessageSendsTodaysBytesAndNothingMore)
{
    std::vector<std::string> runs;
    for (const bool withMessages : {false, true})
    {
        m_run.settings.messages.clear();
        if (withMessages)
            m_run.settings.messages = {Message("Night only", 10, "22:00-02:00")};
        StationController station;
        Start(station);
        WriteSong("Queen - Bohemian Rhapsody");
        std::string bytes;
        for (int at : {0, 30, 40, 60, 3600})
        {
            const SongTickResult result = TickAt(station, at);
            EXPECT_EQ(result.send.has_value(), at == 0) << at;
            bytes += m_sent;
        }
        WriteSong("Abba - Waterloo");
        ASSERT_TRUE(TickAt(station, 3601).send);
        runs.push_back(bytes + m_sent);
    }
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(StationMessagesTest, NextDueMomentIsTheEndOfTheTurnOrTheNextMinute)
{
    m_run.settings.messages = {Message("Call 555 1234")};
    StationController station;
    EXPECT_EQ(station.NextDueIn(m_start, m_wallStart, true), std::nullopt) << "not connected";
    Start(station);
    WriteSong("Queen - Bohemian Rhapsody");
    ASSERT_TRUE(TickAt(station, 0).send);
    // 08:00:00 plus 20 s: the title's turn ends at 30 s, the next minute at 40 s.
    EXPECT_EQ(station.NextDueIn(m_start + seconds(20), m_wallStart + wxTimeSpan::Seconds(20), true),
              Clock::duration(seconds(10)));
    EXPECT_EQ(station.NextDueIn(m_start + seconds(20), m_wallStart + wxTimeSpan::Seconds(55), true),
              Clock::duration(seconds(5)));

    StationController plain;
    m_run.settings.messages.clear();
    Start(plain);
    EXPECT_EQ(plain.NextDueIn(m_start, m_wallStart, true), std::nullopt) << "only a new title would";
}
}  // namespace
