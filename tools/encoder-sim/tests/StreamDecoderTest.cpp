#include "DecodeHelpers.h"
#include "TestStreams.h"

#include <gtest/gtest.h>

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
} // namespace
