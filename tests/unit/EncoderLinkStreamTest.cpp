// What reaches the encoder, byte for byte, when the encoder link sends: both protocols on a real
// pseudo-terminal, no window. The pause is replaced by a reader, so every line or frame is seen
// on its own and must have been written whole before its pause.
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <termios.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/feed/FeedText.h"
#include "engine/platform/SerialPort.h"
#include "support/PauseStubs.h"
#include "support/StreamDrain.h"
#include "support/TempFolder.h"

namespace
{
using namespace std::string_literals;

constexpr unsigned long kPiraPauseMs = 500;
constexpr unsigned long kPcsPauseMs = 10;
constexpr std::size_t kPcsFrames = 183;
constexpr std::size_t kPcsBytesBesideRt = 2103;

std::string Frame(const std::string& tag, const std::string& payload)
{
    return "\0"s + tag + "\x01" + payload + "\x02";
}

std::string PageTag(const char* kind, std::size_t page)
{
    char tag[8];
    std::snprintf(tag, sizeof tag, "%s%02zu", kind, page);
    return tag;
}

// A whole PCS-Electronics send: the leading pages and display times given, every later page
// blank and shown for no time.
std::vector<std::string> ExpectedPcsFrames(const std::string& rt,
                                           const std::vector<std::string>& pages,
                                           const std::string& times)
{
    std::vector<std::string> frames{Frame("RT", "  " + rt + "\r\r\r")};
    for (std::size_t j = 0; j < 91; ++j)
        frames.push_back(Frame(PageTag("PS", j), j < pages.size() ? pages[j] : "        "));
    for (std::size_t j = 0; j < 91; ++j)
        frames.push_back(
            Frame(PageTag("PD", j), std::string(1, j < times.size() ? times[j] : '0')));
    return frames;
}

// Cuts a PCS-Electronics stream after each end byte.
std::vector<std::string> SplitFrames(const std::string& stream)
{
    std::vector<std::string> frames;
    std::size_t start = 0;
    for (std::size_t end = stream.find('\x02'); end != std::string::npos;
         end = stream.find('\x02', start))
    {
        frames.push_back(stream.substr(start, end + 1 - start));
        start = end + 1;
    }
    if (start < stream.size())
        frames.push_back(stream.substr(start));
    return frames;
}

// The delay choice's text as the operator picks it: "" is no selection.
std::optional<RdsDelay> DelayOf(const char* text)
{
    return *text ? RdsDelay::FromSeconds(std::atol(text)) : std::nullopt;
}

// A link whose port is a fresh pseudo-terminal, with the delay at 5 seconds.
class EncoderLinkStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsOpen());
        m_link.SetPortName(m_pty.SlavePath());
        m_link.SetDelay(RdsDelay::FromSeconds(5));
    }

    void UseProtocol(std::optional<EncoderProtocol> protocol)
    {
        m_link.SetProtocol(protocol);
        m_recorder.SetTerminator(protocol == EncoderProtocol::Pira ? '\r' : '\x02');
    }

    // What Send put on the line, one piece per pause.
    std::vector<std::string> Send(const std::string& ps, const std::string& rt, bool split)
    {
        m_link.SetSplit(split);
        return m_recorder.Collect([&] { m_outcome = m_link.Send(FromUtf8(ps), FromUtf8(rt)); });
    }

    // A send that must stop at the port: nothing on the line, no pause.
    void SendExpectingFailure(SendOutcome expected, bool split = true)
    {
        EXPECT_EQ(Send("RADIO", "Song", split), std::vector<std::string>{});
        EXPECT_EQ(m_outcome, expected);
        EXPECT_TRUE(m_recorder.Pauses().empty());
    }


    PtyPair m_pty;
    EncoderLink m_link;
    PausePieceRecorder m_recorder{m_pty};
    SendOutcome m_outcome = SendOutcome::NothingToSend;
    TempFolder m_folder;  // for paths that are not ports
};

// ---- PIRA ----

struct PiraSend
{
    const char* delay;  // "" leaves the delay choice without a selection
    bool split;
    std::string ps;
    std::string rt;
    std::vector<std::string> lines;
};

struct PiraCase
{
    const char* name;
    std::vector<PiraSend> sends;  // in order, from a program that has sent nothing yet
};

void PrintTo(const PiraCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamPira : public EncoderLinkStreamTest,
                       public testing::WithParamInterface<PiraCase>
{
};

TEST_P(SendStreamPira, WritesExactlyTheseLines)
{
    UseProtocol(EncoderProtocol::Pira);
    const std::vector<PiraSend>& sends = GetParam().sends;
    for (std::size_t i = 0; i < sends.size(); ++i)
    {
        SCOPED_TRACE("send " + std::to_string(i + 1));
        m_link.SetDelay(DelayOf(sends[i].delay));

        EXPECT_EQ(Send(sends[i].ps, sends[i].rt, sends[i].split), sends[i].lines);
        EXPECT_EQ(m_recorder.Pauses(),
                  std::vector<unsigned long>(sends[i].lines.size(), kPiraPauseMs));
    }
}

const PiraSend kFirstSend{"5", true, "RADIO 1", "Song A",
                          {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=RADIO 1\r", "RT1=Song A\r"}};

INSTANTIATE_TEST_SUITE_P(Cases, SendStreamPira, testing::Values(
    PiraCase{"FirstSendCarriesAllFourLines", {kFirstSend}},
    PiraCase{"FirstSendInScrollModeSetsModeOne",
             {{"5", false, "RADIO 1", "Song A",
               {"LABPER=9\r", "DPS1MOD=1\r", "DPS1=RADIO 1\r", "RT1=Song A\r"}}}},
    PiraCase{"UnchangedSecondSendCarriesOnlyTheTexts",
             {kFirstSend, {"5", true, "RADIO 1", "Song B", {"DPS1=RADIO 1\r", "RT1=Song B\r"}}}},
    PiraCase{"DelayFiveToSevenGivesTwelve",
             {kFirstSend,
              {"7", true, "RADIO 1", "Song B",
               {"LABPER=12\r", "DPS1=RADIO 1\r", "RT1=Song B\r"}}}},
    PiraCase{"SplitToScrollAddsModeOne",
             {kFirstSend,
              {"5", false, "RADIO 1", "Song B",
               {"DPS1MOD=1\r", "DPS1=RADIO 1\r", "RT1=Song B\r"}}}},
    PiraCase{"ScrollBackToSplitAddsModeTwo",
             {kFirstSend,
              {"5", false, "RADIO 1", "Song B",
               {"DPS1MOD=1\r", "DPS1=RADIO 1\r", "RT1=Song B\r"}},
              {"5", true, "RADIO 1", "Song C",
               {"DPS1MOD=2\r", "DPS1=RADIO 1\r", "RT1=Song C\r"}}}},
    PiraCase{"DelayBackToAnEarlierValueIsAChange",
             {{"1", true, "P", "R", {"LABPER=1\r", "DPS1MOD=2\r", "DPS1=P\r", "RT1=R\r"}},
              {"2", true, "P", "R", {"LABPER=3\r", "DPS1=P\r", "RT1=R\r"}},
              {"1", true, "P", "R", {"LABPER=1\r", "DPS1=P\r", "RT1=R\r"}}}},
    PiraCase{"NoDelaySelectedGivesPeriodZero",
             {{"", true, "P", "R", {"LABPER=0\r", "DPS1MOD=2\r", "DPS1=P\r", "RT1=R\r"}}}},
    PiraCase{"EmptyTextsGiveEmptyCommands",
             {{"5", true, "", "", {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=\r", "RT1=\r"}}}},
    PiraCase{"LongPsGoesOutWhole",
             {{"5", true, "THE VERY LONG NAME OF A STATION", "R",
               {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=THE VERY LONG NAME OF A STATION\r",
                "RT1=R\r"}}}},
    PiraCase{"CharactersGoOutAsOneByteEach",
             {{"5", true, "Café", "50 € \x01\x02" "end",
               {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=Caf\xe9\r", "RT1=50 ? \x01\x02" "end\r"}}}},
    // A song title comes from audio file tags: a line break in it must not start a command.
    PiraCase{"LineBreaksInTitlesCannotAddACommand",
             {{"5", true, "A\rLABPER=99", "x\ny\r\nRT1=z",
               {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=A LABPER=99\r", "RT1=x y  RT1=z\r"}}}}),
    [](const testing::TestParamInfo<PiraCase>& info) { return std::string(info.param.name); });

TEST_F(EncoderLinkStreamTest, PiraCacheOutlivesTheOtherProtocol)
{
    UseProtocol(EncoderProtocol::Pira);
    Send("RADIO", "Song", true);
    UseProtocol(EncoderProtocol::PcsElectronics);
    EXPECT_EQ(Send("RADIO", "Song", true).size(), kPcsFrames);

    UseProtocol(EncoderProtocol::Pira);
    EXPECT_EQ(Send("RADIO", "Song", true),
              (std::vector<std::string>{"DPS1=RADIO\r", "RT1=Song\r"}));
}

TEST_F(EncoderLinkStreamTest, FailedConfigurationLeavesThePiraCacheAlone)
{
    UseProtocol(EncoderProtocol::Pira);
    const std::string missing = m_folder / "no-such-port";

    m_link.SetPortName(missing);
    SendExpectingFailure(SendOutcome::CouldNotOpen);
    m_link.SetPortName(m_pty.SlavePath());
    EXPECT_EQ(Send("P", "R", true),
              (std::vector<std::string>{"LABPER=9\r", "DPS1MOD=2\r", "DPS1=P\r", "RT1=R\r"}));

    // Changed settings that never reached the encoder are still changes at the next send.
    m_link.SetDelay(RdsDelay::FromSeconds(7));
    m_link.SetPortName(missing);
    SendExpectingFailure(SendOutcome::CouldNotOpen, false);
    m_link.SetPortName(m_pty.SlavePath());
    EXPECT_EQ(Send("P", "R", false),
              (std::vector<std::string>{"LABPER=12\r", "DPS1MOD=1\r", "DPS1=P\r", "RT1=R\r"}));
}

// ---- RadioText Plus over PIRA ----

// One send of the RT+ cases: a now-playing line fed to the RT through the feed format, or an
// RT typed by hand (sent untagged).
struct RtPlusSend
{
    bool fed;
    std::string rt;
    std::vector<std::string> lines;
};

struct RtPlusCase
{
    const char* name;
    bool rtPlus;
    TextCharset charset;
    const char* format;  // "feedformat"
    std::vector<RtPlusSend> sends;
};

void PrintTo(const RtPlusCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamRtPlus : public EncoderLinkStreamTest,
                         public testing::WithParamInterface<RtPlusCase>
{
};

TEST_P(SendStreamRtPlus, WritesExactlyTheseLines)
{
    const RtPlusCase& c = GetParam();
    UseProtocol(EncoderProtocol::Pira);
    m_link.SetCharset(c.charset);
    m_link.SetRtPlus(c.rtPlus);
    FeedFormat settings;
    settings.format = FromUtf8(c.format);
    settings.rtPlus = c.rtPlus;
    FeedSkipFilter skip;
    ASSERT_EQ(skip.Compile({{"feedskip", "^Jingle"}}), std::nullopt);

    for (std::size_t i = 0; i < c.sends.size(); ++i)
    {
        SCOPED_TRACE("send " + std::to_string(i + 1));
        const RtPlusSend& send = c.sends[i];
        const FeedText feed = send.fed
                                  ? PrepareFeedText(FromUtf8(send.rt), "Radio Uno", settings, skip)
                                  : FeedText{FromUtf8(send.rt), std::nullopt};
        const std::vector<std::string> lines = m_recorder.Collect(
            [&] { m_outcome = m_link.Send("RADIO", feed.text, feed.rtTags); });

        EXPECT_EQ(lines, send.lines);
        EXPECT_EQ(m_recorder.Pauses(), std::vector<unsigned long>(send.lines.size(), kPiraPauseMs));
        EXPECT_EQ(m_outcome, SendOutcome::Sent);
    }
}

const std::vector<std::string> kSettingsLines{"LABPER=9\r", "DPS1MOD=2\r", "DPS1=RADIO\r"};

std::vector<std::string> FirstSend(std::vector<std::string> rest)
{
    std::vector<std::string> lines = kSettingsLines;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

const std::string kLong64 = "Now on Radio Uno, the hits of the eighties and nineties: ";

INSTANTIATE_TEST_SUITE_P(Cases, SendStreamRtPlus, testing::Values(
    // The items go in before they are switched on, and are switched off before an RT they do
    // not belong to: a receiver never puts old positions on a new text.
    RtPlusCase{"FirstFedTitleRunsTheItemsThenOnlyTagsFollow", true, TextCharset::Latin1, "%s",
               {{true, "Artist - Title",
                 FirstSend({"RT1=Artist - Title\r", "RTP=4,0,5,1,9,4\r", "RTPRUN=1\r"})},
                {true, "Band - Song Two",
                 {"DPS1=RADIO\r", "RT1=Band - Song Two\r", "RTP=1,7,7,4,0,3\r"}}}},
    RtPlusCase{"TypedRtStopsTheItemsOnceAndAFedTitleRunsThemAgain", true, TextCharset::Latin1,
               "%s",
               {{false, "Good morning", FirstSend({"RTPRUN=0\r", "RT1=Good morning\r"})},
                {false, "Good morning", {"DPS1=RADIO\r", "RT1=Good morning\r"}},
                {true, "Artist - Title",
                 {"DPS1=RADIO\r", "RT1=Artist - Title\r", "RTP=4,0,5,1,9,4\r",
                  "RTPRUN=1\r"}},
                {false, "Call 555 0100",
                 {"DPS1=RADIO\r", "RTPRUN=0\r", "RT1=Call 555 0100\r"}},
                {true, "Artist - Title",
                 {"DPS1=RADIO\r", "RT1=Artist - Title\r", "RTP=4,0,5,1,9,4\r",
                  "RTPRUN=1\r"}}}},
    // A skipped line puts the static text on air: it names no song.
    RtPlusCase{"SkippedLineSendsTheStaticTextUntagged", true, TextCharset::Latin1, "%s",
               {{true, "Artist - Title",
                 FirstSend({"RT1=Artist - Title\r", "RTP=4,0,5,1,9,4\r", "RTPRUN=1\r"})},
                {true, "Jingle 4", {"DPS1=RADIO\r", "RTPRUN=0\r", "RT1=Radio Uno\r"}}}},
    RtPlusCase{"FormatPlacesThePartsAndThe64CharacterCutClipsThem", true, TextCharset::Latin1,
               "Now on Radio Uno, the hits of the eighties and nineties: %t by %a",
               {{true, "Artist - Title",
                 // The RT itself goes out as the 64 characters a receiver shows.
                 FirstSend({"RT1=" + kLong64 + "Title b\r", "RTP=1,57,4,0,0,0\r",
                            "RTPRUN=1\r"})},
                {true, "Al - Hi",
                 {"DPS1=RADIO\r", "RT1=" + kLong64 + "Hi by A\r", "RTP=1,57,1,4,63,0\r"}}}},
    RtPlusCase{"RdsCharsetKeepsOneCodePerCharacter", true, TextCharset::Rds, "%t (%a)",
               {{true, "Ñandú - Canción",
                 FirstSend({"RT1=Canci\x86n (\x8A" "and\x88)\r", "RTP=1,0,6,4,9,4\r",
                            "RTPRUN=1\r"})}}},
    RtPlusCase{"TitleLongerThan32CharactersGoesFirst", true, TextCharset::Latin1, "%s",
               {{true, "ABBA - The Winner Takes It All (Extended Mix 1980)",
                 FirstSend({"RT1=ABBA - The Winner Takes It All (Extended Mix 1980)\r",
                            "RTP=1,7,42,4,0,3\r", "RTPRUN=1\r"})}}},
    RtPlusCase{"TitleWithoutArtistIsTheOnlyItem", true, TextCharset::Latin1, "%s",
               {{true, "Station ID", FirstSend({"RT1=Station ID\r", "RTP=1,0,9,0,0,0\r",
                                                "RTPRUN=1\r"})}}},
    // Defaults: without rtplus nothing is added, fed or typed.
    RtPlusCase{"RtPlusOffAddsNothing", false, TextCharset::Latin1, "%s",
               {{true, "Artist - Title", FirstSend({"RT1=Artist - Title\r"})},
                {false, "Good morning", {"DPS1=RADIO\r", "RT1=Good morning\r"}}}}),
    [](const testing::TestParamInfo<RtPlusCase>& info) { return std::string(info.param.name); });

// Only a line that reached the encoder counts: a send that never opened the port leaves the
// running state unknown, so the next tagged RT still says that an item runs.
TEST_F(EncoderLinkStreamTest, RtPlusRunningStateFollowsOnlyWrittenLines)
{
    UseProtocol(EncoderProtocol::Pira);
    m_link.SetRtPlus(true);
    const RtPlusTags tags = TagRadioTextItems({0, 6}, {9, 5});

    m_link.SetPortName(m_folder / "no-such-port");
    SendExpectingFailure(SendOutcome::CouldNotOpen);
    m_link.SetPortName(m_pty.SlavePath());
    m_link.SetSplit(true);
    EXPECT_EQ(m_recorder.Collect([&] { m_link.Send("RADIO", "Artist - Title", tags); }),
              FirstSend({"RT1=Artist - Title\r", "RTP=4,0,5,1,9,4\r", "RTPRUN=1\r"}));
    EXPECT_EQ(m_link.GetPiraCache().lastRtPlusRunningSent, 1);

    // The other protocol has no place for RT+ and leaves the encoder's running state alone.
    UseProtocol(EncoderProtocol::PcsElectronics);
    EXPECT_EQ(Send("RADIO", "Typed", true).size(), kPcsFrames);
    UseProtocol(EncoderProtocol::Pira);
    EXPECT_EQ(m_recorder.Collect([&] { m_link.Send("RADIO", "Artist - Title", tags); }),
              (std::vector<std::string>{"DPS1=RADIO\r", "RT1=Artist - Title\r",
                                        "RTP=4,0,5,1,9,4\r"}));
}

// ---- PCS-Electronics ----

struct PcsCase
{
    const char* name;
    const char* delay;  // "" leaves the delay choice without a selection
    bool split;
    std::string ps;
    std::string rt;
    std::string rtBytes;             // the RadioText as it goes out
    std::vector<std::string> pages;  // the leading pages; all later ones are blank
    std::string times;               // display times of the leading pages; later ones "0"
};

void PrintTo(const PcsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamPcs : public EncoderLinkStreamTest,
                      public testing::WithParamInterface<PcsCase>
{
};

TEST_P(SendStreamPcs, WritesExactlyTheseFrames)
{
    const PcsCase& c = GetParam();
    UseProtocol(EncoderProtocol::PcsElectronics);
    m_link.SetDelay(DelayOf(c.delay));

    const std::vector<std::string> frames = Send(c.ps, c.rt, c.split);

    const std::vector<std::string> expected = ExpectedPcsFrames(c.rtBytes, c.pages, c.times);
    ASSERT_EQ(frames.size(), kPcsFrames);
    for (std::size_t i = 0; i < kPcsFrames; ++i)
        EXPECT_EQ(frames[i], expected[i]) << "frame " << i;
    std::size_t total = 0;
    for (const std::string& frame : frames)
        total += frame.size();
    EXPECT_EQ(total, c.rtBytes.size() + kPcsBytesBesideRt);
    EXPECT_EQ(m_recorder.Pauses(), std::vector<unsigned long>(kPcsFrames, kPcsPauseMs));
}

INSTANTIATE_TEST_SUITE_P(Cases, SendStreamPcs, testing::Values(
    PcsCase{"SplitPagesCarryTheDelay", "4", true, "RADIO ONE FM-STEREO", "Now playing: Song",
            "Now playing: Song", {"RADIO   ", "ONE FM  ", "STEREO  "}, "444"},
    PcsCase{"EmptyTextsStillSendAllFrames", "5", true, "", "", "", {}, ""},
    PcsCase{"ScrollBlankPagesInTheMiddleShowForNoTime", "3", false, "AB         CD", "x", "x",
            {"AB      ", "B       ", "        ", "        ", "       C", "      CD"}, "330033"},
    PcsCase{"CharactersGoOutAsOneByteEach", "4", false, "Café", "50 € only", "50 ? only",
            {"Caf\xe9    "}, "4"},
    // A zero byte would open a new frame inside the PD frame: a space goes out instead.
    PcsCase{"NoDelaySelectedSendsASpace", "", false, "Hi", "x", "x", {"Hi      "}, " "},
    // A song title comes from audio file tags: its bytes must not open, split or close a frame.
    PcsCase{"FrameBytesInTitlesBecomeSpaces", "2", false, "A\x02\x00" "B"s, "X\x00\x01\x02" "Y"s,
            "X   Y", {"A  B    "}, "2"},
    PcsCase{"FrameBytesInTitlesSplitWordsLikeSpaces", "2", true, "A\x02\x00" "B"s, "", "",
            {"A B     "}, "2"}),
    [](const testing::TestParamInfo<PcsCase>& info) { return std::string(info.param.name); });

// A receiver shows 64 characters of an RT: a title longer than the pseudo-terminal's buffer
// once went out whole, holding a slow port for minutes.
TEST_F(EncoderLinkStreamTest, RadioTextLongerThanThePtyBufferGoesOutAsWhatAReceiverShows)
{
    ScopedPause noPause;
    UseProtocol(EncoderProtocol::PcsElectronics);
    std::string rt;
    for (int i = 0; rt.size() < 30000; ++i)
        rt += std::to_string(i) + ' ';

    StreamDrain drain(m_pty);
    EXPECT_EQ(m_link.Send("RADIO", FromUtf8(rt)), SendOutcome::Sent);
    const std::string stream = drain.Finish();

    EXPECT_EQ(stream.size(), 64 + kPcsBytesBesideRt);
    const std::vector<std::string> frames = SplitFrames(stream);
    ASSERT_EQ(frames.size(), kPcsFrames);
    EXPECT_EQ(frames[0], Frame("RT", "  " + rt.substr(0, 64) + "\r\r\r"));
    EXPECT_EQ(frames[1], Frame("PS00", "RADIO   "));
}

// ---- Both ----

TEST_F(EncoderLinkStreamTest, NoProtocolSelectedSendsNothing)
{
    UseProtocol(std::nullopt);

    EXPECT_EQ(Send("RADIO", "Song", true), std::vector<std::string>{});

    EXPECT_EQ(m_outcome, SendOutcome::NothingToSend);
    EXPECT_TRUE(m_recorder.Pauses().empty());
    EXPECT_EQ(m_link.GetPiraCache().lastDelaySent, -1);
    EXPECT_EQ(m_link.GetPiraCache().lastSplitSent, -1);
}

struct LineCase
{
    const char* name;
    EncoderProtocol protocol;
    unsigned baudRate;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamLine : public EncoderLinkStreamTest,
                       public testing::WithParamInterface<LineCase>
{
};

TEST_P(SendStreamLine, SetsTheProtocolsRateAndRawEightNoneOne)
{
    UseProtocol(GetParam().protocol);
    ASSERT_NE(m_pty.SlaveLineSettings().outputSpeed, GetParam().baudRate);

    ASSERT_FALSE(Send("RADIO", "Song", true).empty());

    const TtyLineSettings line = m_pty.SlaveLineSettings();
    ASSERT_TRUE(line.valid);
    EXPECT_EQ(line.outputSpeed, GetParam().baudRate);
    EXPECT_EQ(line.inputSpeed, GetParam().baudRate);
    EXPECT_EQ(line.cflag & CSIZE, static_cast<unsigned>(CS8));
    EXPECT_EQ(line.cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(line.iflag & INPCK, 0u);
    EXPECT_EQ(line.oflag & OPOST, 0u);
}

INSTANTIATE_TEST_SUITE_P(Protocols, SendStreamLine, testing::Values(
    LineCase{"PcsElectronicsAt14400", EncoderProtocol::PcsElectronics, 14400},
    LineCase{"PiraAt2400", EncoderProtocol::Pira, 2400}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

enum class PortFault
{
    Missing,
    PlainFile,
    HeldElsewhere
};

struct FailureCase
{
    const char* name;
    PortFault fault;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendStreamFailure : public EncoderLinkStreamTest,
                          public testing::WithParamInterface<FailureCase>
{
};

TEST_P(SendStreamFailure, StopsAtThePortAndWritesNothing)
{
    for (const EncoderProtocol protocol : {EncoderProtocol::PcsElectronics, EncoderProtocol::Pira})
    {
        SCOPED_TRACE(protocol == EncoderProtocol::Pira ? "Pira" : "Pcs-Electronics");
        UseProtocol(protocol);
        const std::string path = m_folder / "port";
        SerialPort holder;
        SendOutcome expected = SendOutcome::CouldNotOpen;
        switch (GetParam().fault)
        {
        case PortFault::Missing:
            m_link.SetPortName(path);
            break;
        case PortFault::PlainFile:
            close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            m_link.SetPortName(path);
            expected = SendOutcome::CouldNotConfigure;
            break;
        case PortFault::HeldElsewhere:
            ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
            break;
        }

        SendExpectingFailure(expected);

        struct stat info;
        if (GetParam().fault == PortFault::Missing)
        {
            EXPECT_NE(stat(path.c_str(), &info), 0) << "the port was created";
        }
        if (GetParam().fault == PortFault::PlainFile)
        {
            ASSERT_EQ(stat(path.c_str(), &info), 0);
            EXPECT_EQ(info.st_size, 0);
            unlink(path.c_str());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SendStreamFailure, testing::Values(
    FailureCase{"MissingDevice", PortFault::Missing},
    FailureCase{"PlainFile", PortFault::PlainFile},
    FailureCase{"PortHeldElsewhere", PortFault::HeldElsewhere}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });
}
