#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/PiraCommands.h"

#include <cstdlib>

namespace
{
using Lines = std::vector<std::string>;

struct LabelPeriodCase
{
    int delay;
    int period;
};

void PrintTo(const LabelPeriodCase& periodCase, std::ostream* os)
{
    *os << "delay " << periodCase.delay << " -> " << periodCase.period;
}

class LabelPeriodTest : public ::testing::TestWithParam<LabelPeriodCase>
{
};

TEST_P(LabelPeriodTest, DividesByPoint54AndTruncates)
{
    EXPECT_EQ(ComputeLabelPeriod(GetParam().delay), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Delays, LabelPeriodTest,
                         ::testing::Values(LabelPeriodCase{0, 0}, LabelPeriodCase{1, 1},
                                           LabelPeriodCase{2, 3}, LabelPeriodCase{3, 5},
                                           LabelPeriodCase{4, 7}, LabelPeriodCase{5, 9},
                                           LabelPeriodCase{6, 11}, LabelPeriodCase{7, 12},
                                           LabelPeriodCase{8, 14}, LabelPeriodCase{9, 16}));

// A receiver shows 64 characters of an RT: a title of 64 KiB once went out as one line of 64 KiB,
// minutes at 2400 baud. Shorter texts go out as they always did; the PS keeps its own limits.
TEST(PiraRadioTextTest, AtMostSixtyFourCharactersGoOut)
{
    for (const std::size_t length : {0u, 1u, 63u, 64u, 65u, 300u, 65536u})
    {
        const wxString rt = wxString('x', length == 0 ? 0 : length - 1) + (length ? "e" : "");
        const wxString ps = wxString('P', 200);
        PiraCache cache;
        std::vector<std::string> rtLines;
        std::string psLine;
        for (const PiraLine& line :
             BuildPiraCommandLines(ps, rt, true, RdsDelay::FromSeconds(5), cache))
        {
            if (line.bytes.rfind("RT1=", 0) == 0)
                rtLines.push_back(line.bytes);
            if (line.bytes.rfind("DPS1=", 0) == 0)
                psLine = line.bytes;
        }
        const std::string expected =
            length <= 64 ? std::string(rt.utf8_string()) : std::string(64, 'x');
        ASSERT_EQ(rtLines.size(), 1u) << length;
        EXPECT_EQ(rtLines[0], "RT1=" + expected + "\r") << length;
        EXPECT_EQ(psLine, "DPS1=" + std::string(200, 'P') + "\r") << length;
    }
}

// The two caches live as long as the fixture, like the program's across its sends.
class PiraSendTest : public ::testing::Test
{
protected:
    // Builds one send and records every line as written, as a send that goes out whole does.
    Lines Send(const wxString& ps, const wxString& rt, bool split, const char* delayText)
    {
        const std::optional<RdsDelay> delay =
            *delayText ? RdsDelay::FromSeconds(std::atol(delayText)) : std::nullopt;
        Lines bytes;
        for (const PiraLine& line : BuildPiraCommandLines(ps, rt, split, delay, m_cache))
        {
            RecordSent(line, m_cache);
            bytes.push_back(line.bytes);
        }
        return bytes;
    }

    PiraCache m_cache;
    const int& m_lastDelaySent = m_cache.lastDelaySent;
    const int& m_lastSplitSent = m_cache.lastSplitSent;
};

// Only a line that was written counts: building a send leaves the cache as it was.
TEST_F(PiraSendTest, BuildingLeavesTheCacheToTheWrites)
{
    const std::vector<PiraLine> lines =
        BuildPiraCommandLines("PS", "RT", true, RdsDelay::FromSeconds(5), m_cache);

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(m_lastDelaySent, -1);
    EXPECT_EQ(m_lastSplitSent, -1);
    RecordSent(lines[0], m_cache);
    EXPECT_EQ(m_lastDelaySent, 5);
    EXPECT_EQ(m_lastSplitSent, -1);
}

// What each line carries is checked byte for byte on the wire (EncoderLinkStreamTest); here,
// that the cache follows only the lines that were recorded as written.
TEST_F(PiraSendTest, RecordedLinesAreLeftOutUntilTheirValueChanges)
{
    Send("PS", "RT", true, "5");
    EXPECT_EQ(m_lastDelaySent, 5);
    EXPECT_EQ(m_lastSplitSent, 1);

    EXPECT_EQ(Send("PS", "RT", true, "5"), (Lines{"DPS1=PS\r", "RT1=RT\r"}));
    EXPECT_EQ(Send("PS", "RT", false, "").front(), "LABPER=0\r");
    EXPECT_EQ(m_lastDelaySent, 0);
    EXPECT_EQ(m_lastSplitSent, 0);
}

// RTPRUN= is remembered like LABPER= and DPS1MOD=: once written, and only by its own line.
TEST_F(PiraSendTest, RunningStateIsRecordedOnlyWhenItsLineIsWritten)
{
    const RtPlusTags tags = TagRadioTextItems({0, 6}, {9, 5});
    const std::vector<PiraLine> lines =
        BuildPiraCommandLines("PS", "Artist - Title", true, RdsDelay::FromSeconds(5), m_cache,
                              TextCharset::Latin1, true, tags);

    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4].bytes, "RTP=4,0,5,1,9,4\r");
    EXPECT_EQ(lines[5].bytes, "RTPRUN=1\r");
    EXPECT_EQ(m_cache.lastRtPlusRunningSent, -1);
    RecordSent(lines[4], m_cache);
    EXPECT_EQ(m_cache.lastRtPlusRunningSent, -1);
    RecordSent(lines[5], m_cache);
    EXPECT_EQ(m_cache.lastRtPlusRunningSent, 1);

    // Off, the tags are ignored and the cache is not consulted.
    EXPECT_EQ(BuildPiraCommandLines("PS", "Artist - Title", true, RdsDelay::FromSeconds(5),
                                    PiraCache{}, TextCharset::Latin1, false, tags)
                  .size(),
              4u);
}

// RT+ turned off while the encoder was last told that an item runs: the next RT is preceded by
// the one line that stops it, and only that once.
TEST_F(PiraSendTest, RtPlusOffStopsARunningItemBeforeTheNextRt)
{
    const RtPlusTags tags = TagRadioTextItems({0, 6}, {9, 5});
    PiraCache cache;
    cache.lastDelaySent = 5;
    cache.lastSplitSent = 1;
    cache.lastRtPlusRunningSent = 1;
    const auto bytes = [](const std::vector<PiraLine>& lines) {
        std::vector<std::string> result;
        for (const PiraLine& line : lines)
            result.push_back(line.bytes);
        return result;
    };
    const std::vector<PiraLine> lines = BuildPiraCommandLines(
        "PS", "Next - Song", true, RdsDelay::FromSeconds(5), cache, TextCharset::Latin1, false,
        tags);
    EXPECT_EQ(bytes(lines),
              (std::vector<std::string>{"DPS1=PS\r", "RTPRUN=0\r", "RT1=Next - Song\r"}));
    for (const PiraLine& line : lines)
        RecordSent(line, cache);
    EXPECT_EQ(cache.lastRtPlusRunningSent, 0);
    EXPECT_EQ(bytes(BuildPiraCommandLines("PS", "Other", true, RdsDelay::FromSeconds(5), cache,
                                          TextCharset::Latin1, false, tags)),
              (std::vector<std::string>{"DPS1=PS\r", "RT1=Other\r"}));
}
}
