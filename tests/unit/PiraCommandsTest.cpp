#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "encoder/PiraCommands.h"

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

TEST_F(PiraSendTest, FirstSendCarriesAllFourLinesInOrder)
{
    EXPECT_EQ(Send("Radio One", "Now playing", true, "5"),
              (Lines{"LABPER=9\r", "DPS1MOD=2\r", "DPS1=Radio One\r", "RT1=Now playing\r"}));
    EXPECT_EQ(m_lastDelaySent, 5);
    EXPECT_EQ(m_lastSplitSent, 1);
}

TEST_F(PiraSendTest, FirstSendInScrollModeStillSetsTheMode)
{
    EXPECT_EQ(Send("PS", "RT", false, "1"),
              (Lines{"LABPER=1\r", "DPS1MOD=1\r", "DPS1=PS\r", "RT1=RT\r"}));
    EXPECT_EQ(m_lastSplitSent, 0);
}

TEST_F(PiraSendTest, UnchangedSettingsSendOnlyTheTexts)
{
    Send("Radio One", "Now playing", true, "5");

    EXPECT_EQ(Send("Radio Two", "Next song", true, "5"),
              (Lines{"DPS1=Radio Two\r", "RT1=Next song\r"}));
}

TEST_F(PiraSendTest, ChangedDelayAddsLabelPeriod)
{
    Send("PS", "RT", true, "5");

    EXPECT_EQ(Send("PS", "RT", true, "7"), (Lines{"LABPER=12\r", "DPS1=PS\r", "RT1=RT\r"}));
    EXPECT_EQ(m_lastDelaySent, 7);
}

TEST_F(PiraSendTest, ChangedModeAddsModeLine)
{
    Send("PS", "RT", true, "5");

    EXPECT_EQ(Send("PS", "RT", false, "5"), (Lines{"DPS1MOD=1\r", "DPS1=PS\r", "RT1=RT\r"}));
    EXPECT_EQ(Send("PS", "RT", true, "5"), (Lines{"DPS1MOD=2\r", "DPS1=PS\r", "RT1=RT\r"}));
}

TEST_F(PiraSendTest, ReturningToAnEarlierDelayCountsAsAChange)
{
    Lines labelLines;
    for (const char* delay : {"1", "2", "1"})
    {
        for (const std::string& line : Send("PS", "RT", true, delay))
        {
            if (line.rfind("LABPER=", 0) == 0)
                labelLines.push_back(line);
        }
    }

    EXPECT_EQ(labelLines, (Lines{"LABPER=1\r", "LABPER=3\r", "LABPER=1\r"}));
}

TEST_F(PiraSendTest, NoDelaySelectedSendsLabelPeriodZero)
{
    EXPECT_EQ(Send("PS", "RT", true, "").front(), "LABPER=0\r");
    EXPECT_EQ(m_lastDelaySent, 0);
}

TEST_F(PiraSendTest, EmptyTextsGiveEmptyCommands)
{
    Send("PS", "RT", true, "5");

    EXPECT_EQ(Send("", "", true, "5"), (Lines{"DPS1=\r", "RT1=\r"}));
}

TEST_F(PiraSendTest, LongPsGoesOutWhole)
{
    const wxString ps = "This PS is far longer than eight characters";
    Send("PS", "RT", true, "5");

    EXPECT_EQ(Send(ps, "RT", true, "5").front(), "DPS1=" + ps.ToStdString() + "\r");
}

TEST_F(PiraSendTest, Latin1CharactersAreOneByteEach)
{
    Send("PS", "RT", true, "5");

    EXPECT_EQ(Send(L"Caf\u00e9", L"\u20ac", true, "5"), (Lines{"DPS1=Caf\xe9\r", "RT1=?\r"}));
}

TEST_F(PiraSendTest, LineBreaksInTitlesCannotStartACommand)
{
    // A title read from a file could otherwise smuggle in a command line of its own.
    Send("PS", "RT", true, "5");

    const Lines lines = Send("Artist\r\nDPS1MOD=1", "Song\rLABPER=99\n", true, "5");

    EXPECT_EQ(lines, (Lines{"DPS1=Artist  DPS1MOD=1\r", "RT1=Song LABPER=99 \r"}));
}
}
