#include "DecodeHelpers.h"
#include "TestStreams.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
const LineSettings s_pira{2400, 8, 'N', 1};
const LineSettings s_pcs{14400, 8, 'N', 1};

std::vector<std::string> Feed(StreamDecoder& decoder, const std::string& bytes, const LineSettings& line)
{
    return decoder.Feed(bytes.data(), bytes.size(), line);
}

// Without a quiet gap between them, a PIRA line and a PCS-Electronics set still tell apart:
// 0x00 at the start of a line opens frames, and a complete set hands the line back.
TEST(ProtocolDetection, SwitchesWithoutAQuietGap)
{
    const std::string stream =
        "DPS1=A\r" + MakePcsSet("rt", {"HELLO"}, '4').Bytes() + "RT1=B\r" + MakePcsSet("", {}, '4').Bytes();
    const auto lines = DecodeStream(stream, 0, false);
    const std::vector<std::string> expected{
        "PIRA DPS1=\"A\": PS text",
        "  state: PS \"A\", PS mode not set, label period not set, RT (none)",
        "PCS-Electronics set received (2105 bytes, 183 frames)",
        "  RT: \"rt\"",
        "  PS page 00 \"HELLO   \" display time 4",
        "PIRA RT1=\"B\": RadioText",
        "  state: PS \"A\", PS mode not set, label period not set, RT \"B\"",
        "PCS-Electronics set received (2103 bytes, 183 frames)",
        "  RT: \"\"",
        "  no PS page is shown: no page has a display time other than 0",
    };
    EXPECT_EQ(lines, expected);
}

// Inside a PIRA line a 0x00 is only an odd byte, not a frame start.
TEST(ProtocolDetection, ZeroInsidePiraLineStaysPira)
{
    const auto lines = DecodeStream(std::string("DPS1=\0PS00\r", 11), 0, true);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "PIRA DPS1=\"\\x00PS00\": PS text");
}

TEST(LineReport, PcsSetNamesTheLineAndFlagsAWrongRate)
{
    const std::string set = MakePcsSet("", {}, '4').Bytes();
    StreamDecoder decoder;
    auto lines = Feed(decoder, set, s_pcs);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "  line: 14400 baud 8N1");

    lines = Feed(decoder, set, s_pira);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "  line: 2400 baud 8N1, but PCS-Electronics listens at 14400 baud 8N1");

    lines = Feed(decoder, set, LineSettings{14400, 7, 'E', 2});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "  line: 14400 baud 7E2, but PCS-Electronics listens at 14400 baud 8N1");
}

// PIRA names the line with the first command and again only when it changes.
TEST(LineReport, PiraReportsTheLineWhenItChanges)
{
    StreamDecoder decoder;
    EXPECT_EQ(Feed(decoder, "DPS1=A\r", s_pira)[1], "  line: 2400 baud 8N1");
    EXPECT_EQ(Feed(decoder, "DPS1=B\r", s_pira).size(), 2u);
    EXPECT_EQ(Feed(decoder, "DPS1=C\r", s_pcs)[1], "  line: 14400 baud 8N1, but PIRA listens at 2400 baud 8N1");
}

// A sender at a rate no encoder listens to is named once a message, even while its bytes make
// nothing to print; a quiet gap or a new rate names it again.
TEST(LineReport, ForeignRateFlaggedEvenWhenNothingDecodes)
{
    const LineSettings slow{4800, 8, 'N', 1};
    const std::string flag =
        "bytes at 4800 baud 8N1, a speed no protocol uses here (PIRA listens at 2400 baud, PCS-Electronics at 14400 baud, "
        "UECP at 9600 baud)";
    StreamDecoder decoder;
    EXPECT_EQ(Feed(decoder, "DPS1=HE", slow), std::vector<std::string>{flag});
    EXPECT_TRUE(Feed(decoder, "LLO", slow).empty());
    EXPECT_EQ(decoder.Flush(),
              std::vector<std::string>{"incomplete PIRA line, the line went quiet before its CR: \"DPS1=HELLO\""});

    EXPECT_EQ(Feed(decoder, std::string("\0RT\x01", 4), slow), std::vector<std::string>{flag});
    const auto other = Feed(decoder, "ab", LineSettings{1200, 8, 'N', 1});
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].rfind("bytes at 1200 baud 8N1, a speed no protocol uses here", 0), 0u) << other[0];
    decoder.Flush();

    EXPECT_TRUE(Feed(decoder, "DPS1=A", s_pira).empty());
    EXPECT_TRUE(Feed(decoder, std::string("\0RT\x01", 4), s_pcs).empty());
}

// A megabyte of zero bytes is a million empty frames: the diagnostic is printed once with a
// count, however the bytes were chunked, and the set it ends in is reported as before.
TEST(RepeatedLines, MegabyteOfZeroBytesIsAFewLines)
{
    const std::string zeros(1024 * 1024, '\0');
    for (const std::size_t chunk : {0, 4096, 1000})
    {
        const auto lines = DecodeStream(zeros, chunk, true);
        ASSERT_GE(lines.size(), 4u) << "chunks of " << chunk;
        EXPECT_EQ(lines[0], "malformed PCS-Electronics frame: no tag after 0x00");
        EXPECT_EQ(lines[1], "  ... (repeated 1048574 more times)");
        EXPECT_EQ(lines[2], "truncated frame: the line went quiet inside the tag \"\"");
        EXPECT_EQ(lines[3], "PCS-Electronics set received (1048576 bytes, 0 frames)");
        EXPECT_LE(lines.size(), 8u);
    }
}

struct RepeatCase
{
    const char* name;
    std::string bytes;
    bool quietAtEnd;
    std::vector<std::string> expected;
};

void PrintTo(const RepeatCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string s_empty = "empty PIRA line (CR alone)";

const RepeatCase s_repeatCases[] = {
    {"CountPrintedBeforeTheNextLine", "\r\r\rDPS1=A\r", false,
     {s_empty, "  ... (repeated 2 more times)", "PIRA DPS1=\"A\": PS text",
      "  state: PS \"A\", PS mode not set, label period not set, RT (none)"}},
    {"OneRepeat", "\r\rFOO\r", false, {s_empty, "  ... (repeated 1 more time)", "unknown PIRA command: FOO"}},
    {"CountPrintedWhenTheLineGoesQuiet", "\r\r\r", true, {s_empty, "  ... (repeated 2 more times)"}},
    {"CountHeldWhileTheRunGoesOn", "\r\r\r", false, {s_empty}},
    {"DifferentLinesAllPrinted", "\rFOO\r\rFOO\r", false,
     {s_empty, "unknown PIRA command: FOO", s_empty, "unknown PIRA command: FOO"}},
};

class RepeatedLineRuns : public testing::TestWithParam<RepeatCase>
{
};

TEST_P(RepeatedLineRuns, PrintedOnceWithACount)
{
    const RepeatCase& c = GetParam();
    EXPECT_EQ(DecodeStream(c.bytes, 0, c.quietAtEnd), c.expected);
    EXPECT_EQ(DecodeStream(c.bytes, 1, c.quietAtEnd), c.expected) << "fed byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatedLineRuns, testing::ValuesIn(s_repeatCases),
                         [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// A quiet gap ends a run: the same line in the next message is printed in full.
TEST(RepeatedLines, QuietGapStartsAfresh)
{
    StreamDecoder decoder;
    EXPECT_EQ(Feed(decoder, "\r\r", s_pira), (std::vector<std::string>{s_empty}));
    EXPECT_EQ(decoder.Flush(), (std::vector<std::string>{"  ... (repeated 1 more time)"}));
    EXPECT_EQ(Feed(decoder, "\r", s_pira), (std::vector<std::string>{s_empty}));
    EXPECT_TRUE(decoder.Flush().empty());
}
} // namespace
