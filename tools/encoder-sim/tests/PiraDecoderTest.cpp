#include "DecodeHelpers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct PiraCase
{
    const char* name;
    std::string bytes;
    bool quietAtEnd;
    std::vector<std::string> expected;
};

void PrintTo(const PiraCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<PiraCase> PiraCases()
{
    return {
        {"FirstSendSetsEverything", "LABPER=9\rDPS1MOD=2\rDPS1=HELLO WORLD\rRT1=Now playing\r", false,
         {"PIRA LABPER=9: label period 9", "  state: PS (none), PS mode not set, label period 9, RT (none)",
          "PIRA DPS1MOD=2: PS mode 2, split word by word",
          "  state: PS (none), split word by word, label period 9, RT (none)", "PIRA DPS1=\"HELLO WORLD\": PS text",
          "  state: PS \"HELLO WORLD\", split word by word, label period 9, RT (none)",
          "PIRA RT1=\"Now playing\": RadioText",
          "  state: PS \"HELLO WORLD\", split word by word, label period 9, RT \"Now playing\""}},
        {"ScrollMode", "DPS1MOD=1\r", false,
         {"PIRA DPS1MOD=1: PS mode 1, scrolling", "  state: PS (none), scrolling, label period not set, RT (none)"}},
        {"EmptyTextsAreValid", "DPS1=\rRT1=\r", false,
         {"PIRA DPS1=\"\": PS text", "  state: PS \"\", PS mode not set, label period not set, RT (none)",
          "PIRA RT1=\"\": RadioText", "  state: PS \"\", PS mode not set, label period not set, RT \"\""}},
        {"LongPsKeptWholeAndShownThroughTheRdsTable", "DPS1=Caf\xE9 del Mar \"live\"\r", false,
         {"PIRA DPS1=\"CafŊ del Mar \\\"live\\\"\" (RDS character table): PS text",
          "  state: PS \"CafŊ del Mar \\\"live\\\"\" (RDS character table), PS mode not set, label period not set, "
          "RT (none)"}},
        {"RdsCodesShowAsTheirLetters", "RT1=M\x99ller \xA9\r", false,
         {"PIRA RT1=\"Müller €\" (RDS character table): RadioText",
          "  state: PS (none), PS mode not set, label period not set, RT \"Müller €\" (RDS character table)"}},
        {"LongRtNoted", "RT1=" + std::string(65, 'r') + "\r", false,
         {"PIRA RT1=\"" + std::string(65, 'r') + "\": RadioText", "  RT is 65 characters; a receiver shows the first 64",
          "  state: PS (none), PS mode not set, label period not set, RT \"" + std::string(65, 'r') + "\""}},
        {"UnknownCommandChangesNothing", "FOO=1\rHELLO\r", false,
         {"unknown PIRA command: FOO=1", "unknown PIRA command: HELLO"}},
        {"LabelPeriodNotANumber", "LABPER=abc\rLABPER=\r", false,
         {"malformed PIRA command: LABPER=abc (label period is not a number)",
          "malformed PIRA command: LABPER= (label period is not a number)"}},
        {"PsModeOutOfRange", "DPS1MOD=3\r", false, {"malformed PIRA command: DPS1MOD=3 (PS mode is 1 or 2)"}},
        {"CrLfLineEndings", "DPS1=AB\r\nRT1=C\r\n", false,
         {"PIRA DPS1=\"AB\": PS text", "  state: PS \"AB\", PS mode not set, label period not set, RT (none)",
          "stray line feed (0x0A) before a PIRA command; PIRA lines end in CR alone", "PIRA RT1=\"C\": RadioText",
          "  state: PS \"AB\", PS mode not set, label period not set, RT \"C\"",
          "stray line feed (0x0A) before a PIRA command; PIRA lines end in CR alone"}},
        {"EmptyLine", "\r", false, {"empty PIRA line (CR alone)"}},
        {"ControlBytesInsideValueShownEscaped", std::string("RT1=a\tb\0c\r", 10), false,
         {"PIRA RT1=\"a\\x09b\\x00c\": RadioText",
          "  state: PS (none), PS mode not set, label period not set, RT \"a\\x09b\\x00c\""}},
        {"LineWithoutCrBeforeThePause", "DPS1=HEL", true,
         {"incomplete PIRA line, the line went quiet before its CR: \"DPS1=HEL\""}},
        {"RtPlusItemsListedFromTheRt", "RT1=Artist - Title\rRTPRUN=1\rRTP=4,0,5,1,9,4\r", false,
         {"PIRA RT1=\"Artist - Title\": RadioText",
          "  state: PS (none), PS mode not set, label period not set, RT \"Artist - Title\"",
          "PIRA RTPRUN=1: RadioText Plus item running", "  no item tagged",
          "  state: PS (none), PS mode not set, label period not set, RT \"Artist - Title\"",
          "PIRA RTP=4,0,5,1,9,4: RadioText Plus tags", "  Artist: \"Artist\"", "  Title: \"Title\"",
          "  state: PS (none), PS mode not set, label period not set, RT \"Artist - Title\""}},
        {"RtPlusStoppedListsNoItem", "RTP=1,0,1,0,0,0\rRTPRUN=0\r", false,
         {"PIRA RTP=1,0,1,0,0,0: RadioText Plus tags", "  Title: \"\" (the tag reaches past the RT)",
          "  state: PS (none), PS mode not set, label period not set, RT (none)",
          "PIRA RTPRUN=0: RadioText Plus item stopped", "  no item running",
          "  state: PS (none), PS mode not set, label period not set, RT (none)"}},
        {"RtPlusItemsThroughTheRdsTableWithinTheFirst64", "RT1=Canci\x86n (\x8A" "and\x88)\rRTP=1,0,6,4,9,4\r",
         false,
         {"PIRA RT1=\"Canción (Ñandú)\" (RDS character table): RadioText",
          "  state: PS (none), PS mode not set, label period not set, RT \"Canción (Ñandú)\" (RDS character table)",
          "PIRA RTP=1,0,6,4,9,4: RadioText Plus tags", "  Title: \"Canción\" (RDS character table)",
          "  Artist: \"Ñandú\" (RDS character table)",
          "  state: PS (none), PS mode not set, label period not set, RT \"Canción (Ñandú)\" (RDS character table)"}},
        {"RtPlusMalformed", "RTP=1,2,3\rRTP=1,0,63,4,0,32\rRTP=1,,3,0,0,0\rRTPRUN=2\r", false,
         {"malformed PIRA command: RTP=1,2,3 (RT+ tags are six numbers: type,start,length marker for each of "
          "two tags)",
          "malformed PIRA command: RTP=1,0,63,4,0,32 (an RT+ field is too large: 63 at most, 31 for the second "
          "length marker)",
          "malformed PIRA command: RTP=1,,3,0,0,0 (RT+ tags are six numbers: type,start,length marker for each of "
          "two tags)",
          "malformed PIRA command: RTPRUN=2 (RT+ running is 0 or 1)"}},
        {"OverlongLineSkippedToNextCr", "DPS1=" + std::string(2000, 'x') + "\rRT1=ok\r", false,
         {"PIRA line too long (over 1024 bytes, starting \"DPS1=xxxxxxxxxxx\"); skipping to the next CR",
          "PIRA RT1=\"ok\": RadioText", "  state: PS (none), PS mode not set, label period not set, RT \"ok\""}},
    };
}

class PiraStreams : public testing::TestWithParam<PiraCase>
{
};

TEST_P(PiraStreams, PrintsCommandsAndState)
{
    const PiraCase& c = GetParam();
    EXPECT_EQ(DecodeStream(c.bytes, 0, c.quietAtEnd), c.expected);
    EXPECT_EQ(DecodeStream(c.bytes, 1, c.quietAtEnd), c.expected) << "fed byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Cases, PiraStreams, testing::ValuesIn(PiraCases()),
                         [](const testing::TestParamInfo<PiraCase>& info) { return std::string(info.param.name); });

// The program sends one line every 500 ms, so each line is followed by a quiet gap; the
// encoder's state must survive it, as a later send carries only the changed lines.
TEST(PiraState, SurvivesQuietGapsBetweenLines)
{
    StreamDecoder decoder;
    for (const std::string line : {"LABPER=9\r", "DPS1MOD=2\r", "DPS1=A\r"})
    {
        decoder.Feed(line.data(), line.size());
        EXPECT_TRUE(decoder.Flush().empty());
    }
    const std::string rt = "RT1=B\r";
    const auto lines = decoder.Feed(rt.data(), rt.size());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "  state: PS \"A\", split word by word, label period 9, RT \"B\"");
}

// A receiver lists only what it shows: the first 64 characters of the RT.
TEST(PiraState, RtPlusItemsEndAtTheRtsFirst64Characters)
{
    StreamDecoder decoder;
    const std::string stream = "RT1=" + std::string(60, '.') + "Title and more\rRTP=1,60,9,0,0,0\r";
    const auto lines = decoder.Feed(stream.data(), stream.size());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  Title: \"Titl\" (the tag reaches past the RT)");
}

TEST(PiraState, EndlessLineIsCappedAndReportedOnce)
{
    StreamDecoder decoder;
    std::vector<std::string> lines;
    const std::string flood(64 * 1024, 'x');
    for (int i = 0; i < 16; ++i)
    {
        const auto part = decoder.Feed(flood.data(), flood.size());
        lines.insert(lines.end(), part.begin(), part.end());
        ASSERT_LE(decoder.BufferedBytes(), PiraDecoder::s_maxLine);
    }
    EXPECT_EQ(lines.size(), 1u);
}
} // namespace
