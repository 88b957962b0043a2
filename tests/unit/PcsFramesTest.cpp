#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/PcsFrames.h"
#include "engine/encoder/PsPages.h"
#include "engine/encoder/TextBytes.h"

namespace
{
using namespace std::string_literals;

std::optional<RdsDelay> Delay(int seconds)
{
    return RdsDelay::FromSeconds(seconds);
}

std::string EncodeAll(const std::vector<PcsFrame>& frames)
{
    std::string stream;
    for (const PcsFrame& frame : frames)
        stream += frame.Encode();
    return stream;
}

std::vector<std::string> PdPayloads(const std::vector<PcsFrame>& frames)
{
    std::vector<std::string> payloads;
    for (size_t i = 1 + kPsPageCount; i < frames.size(); ++i)
        payloads.push_back(frames[i].payload);
    return payloads;
}

TEST(PcsFrameTest, EncodesStartTagSeparatorPayloadEnd)
{
    const PcsFrame frame{"PS07", "abcdefgh"};

    EXPECT_EQ(frame.Encode(), "\0PS07\x01" "abcdefgh\x02"s);
}

TEST(PcsFrameTest, KeepsAZeroBytePayload)
{
    const PcsFrame frame{"PD00", "\0"s};

    EXPECT_EQ(frame.Encode(), "\0PD00\x01\0\x02"s);
}

TEST(PcsFramesTest, SendsRtThenAllPsPagesThenAllDisplayTimes)
{
    const std::vector<PcsFrame> frames = BuildPcsElectronicsFrames("", "", true, Delay(4));

    ASSERT_EQ(frames.size(), static_cast<size_t>(kPcsFrameCount));
    std::vector<std::string> tags;
    for (const PcsFrame& frame : frames)
        tags.push_back(frame.tag);
    EXPECT_EQ(tags[0], "RT");
    EXPECT_EQ(tags[1], "PS00");
    EXPECT_EQ(tags[2], "PS01");
    EXPECT_EQ(tags[91], "PS90");
    EXPECT_EQ(tags[92], "PD00");
    EXPECT_EQ(tags[93], "PD01");
    EXPECT_EQ(tags[182], "PD90");
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), tags.size());
}

TEST(PcsFramesTest, EmptyTextsStillGiveTheWholeSet)
{
    const std::vector<PcsFrame> frames = BuildPcsElectronicsFrames("", "", false, Delay(4));

    ASSERT_EQ(frames.size(), static_cast<size_t>(kPcsFrameCount));
    EXPECT_EQ(frames[0].Encode(), "\0RT\x01  \r\r\r\x02"s);
    EXPECT_EQ(frames[1].Encode(), "\0PS00\x01        \x02"s);
    EXPECT_EQ(frames[92].Encode(), "\0PD00\x01" "0\x02"s);
    EXPECT_EQ(EncodeAll(frames).size(), 2103u);
}

// A receiver shows 64 characters of an RT: a title of 64 KiB once held a 2400-baud port for
// minutes. Shorter texts go out as they always did; the PS keeps its own limits.
TEST(PcsFramesTest, RadioTextGoesOutUpToSixtyFourCharacters)
{
    for (const std::size_t length : {0u, 1u, 63u, 64u, 65u, 300u, 65536u})
    {
        const wxString rt = wxString('x', length == 0 ? 0 : length - 1) + (length ? "e" : "");
        const std::vector<PcsFrame> frames =
            BuildPcsElectronicsFrames("Radio", rt, true, Delay(4));

        const std::size_t sent = std::min<std::size_t>(length, 64);
        const std::string expected =
            length <= 64 ? std::string(rt.utf8_string()) : std::string(64, 'x');
        EXPECT_EQ(frames[0].payload, "  " + expected + "\r\r\r") << length;
        EXPECT_EQ(EncodeAll(frames).size(), sent + 2103u) << length;
    }
}

TEST(PcsFramesTest, PsPayloadsAreThePaddedPages)
{
    const std::vector<PcsFrame> frames =
        BuildPcsElectronicsFrames("Hello World", "", true, Delay(4));

    EXPECT_EQ(frames[1].payload, "Hello   ");
    EXPECT_EQ(frames[2].payload, "World   ");
    for (int j = 0; j < kPsPageCount; ++j)
        EXPECT_EQ(frames[1 + j].payload.size(), static_cast<size_t>(kPsPageLength)) << j;
}

struct DisplayTimeCase
{
    const char* name;
    const char* ps;
    bool split;
    std::optional<RdsDelay> delay;
    std::vector<int> timedPages;
    std::string delayPayload;
};

void PrintTo(const DisplayTimeCase& timeCase, std::ostream* os)
{
    *os << timeCase.name;
}

class PcsDisplayTimeTest : public ::testing::TestWithParam<DisplayTimeCase>
{
};

TEST_P(PcsDisplayTimeTest, TimesNonBlankPagesOnly)
{
    const DisplayTimeCase& timeCase = GetParam();
    std::vector<std::string> expected(kPsPageCount, "0");
    for (int page : timeCase.timedPages)
        expected[page] = timeCase.delayPayload;

    const std::vector<PcsFrame> frames =
        BuildPcsElectronicsFrames(timeCase.ps, "", timeCase.split, timeCase.delay);

    EXPECT_EQ(PdPayloads(frames), expected);
}

const DisplayTimeCase kDisplayTimeCases[] = {
    {"ScrollShortText", "Hello", false, Delay(4), {0}, "4"},
    {"SplitThreePages", "Hello World Again", true, Delay(7), {0, 1, 2}, "7"},
    {"ScrollBlankPageInTheMiddle", "ab        cd", false, Delay(9), {0, 1, 3, 4}, "9"},
    {"EmptyPs", "", true, Delay(4), {}, "4"},
    {"PsOnlySpaces", "        ", false, Delay(4), {}, "4"},
    // A zero byte here would open a new frame inside this one: a space goes out instead.
    {"NoDelaySelected", "Hello", false, std::nullopt, {0}, " "},
};

INSTANTIATE_TEST_SUITE_P(Cases, PcsDisplayTimeTest, ::testing::ValuesIn(kDisplayTimeCases),
                         [](const ::testing::TestParamInfo<DisplayTimeCase>& info)
                         { return std::string(info.param.name); });

// Walks the stream frame by frame; a stray 0x00, 0x01 or 0x02 inside a tag or payload would
// open, split or close a frame early and break the walk.
void ExpectCleanFrames(const std::string& stream)
{
    size_t frames = 0;
    size_t pos = 0;
    while (pos < stream.size())
    {
        ASSERT_EQ(stream[pos], '\0') << "frame " << frames << " at " << pos;
        const size_t separator = stream.find('\x01', pos + 1);
        ASSERT_NE(separator, std::string::npos);
        const std::string tag = stream.substr(pos + 1, separator - pos - 1);
        EXPECT_EQ(tag.find_first_of("\0\x02"s), std::string::npos) << "tag " << tag;
        const size_t end = stream.find('\x02', separator + 1);
        ASSERT_NE(end, std::string::npos);
        const std::string payload = stream.substr(separator + 1, end - separator - 1);
        EXPECT_EQ(payload.find_first_of("\0\x01"s), std::string::npos) << "frame " << tag;
        pos = end + 1;
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<size_t>(kPcsFrameCount));
}

TEST(PcsFramesTest, FrameBytesInTitlesBecomeSpaces)
{
    // A now-playing file may hold any byte; these would close and open frames mid-text.
    const wxString title = FromFileBytes("A\x02\0\x01" "B"s);

    for (bool split : {false, true})
    {
        const std::vector<PcsFrame> frames =
            BuildPcsElectronicsFrames(title, title, split, Delay(5));

        EXPECT_EQ(frames[0].payload, "  A   B\r\r\r");
        EXPECT_EQ(frames[1].payload, split ? "A B     " : "A   B   ");
        ExpectCleanFrames(EncodeAll(frames));
    }
}

TEST(PcsFramesTest, Latin1CharactersAreOneByteEach)
{
    const std::vector<PcsFrame> frames =
        BuildPcsElectronicsFrames(L"Caf\u00e9", L"No\u00ebl \u20ac", false, Delay(3));

    EXPECT_EQ(frames[0].payload, "  No\xebl ?\r\r\r");
    EXPECT_EQ(frames[1].payload, "Caf\xe9    ");
}
}
