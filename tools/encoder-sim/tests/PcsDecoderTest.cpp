#include "DecodeHelpers.h"
#include "TestStreams.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace
{
struct PcsCase
{
    const char* name;
    std::string bytes;
    bool quietAtEnd;
    std::vector<std::string> expected;
};

void PrintTo(const PcsCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string s_header = "PCS-Electronics set received (";
const std::string s_helloRt = "  RT: \"Now playing\"";
const std::string s_helloPage = "  PS page 00 \"HELLO   \" display time 4";
const std::string s_noPage = "  no PS page is shown: no page has a display time other than 0";

PcsSet Hello()
{
    return MakePcsSet("Now playing", {"HELLO"}, '4');
}

// The hello set with frame `index` (0 RT, 1-91 PS, 92-182 PD) replaced by `bytes`.
std::string HelloWithFrame(std::size_t index, const std::string& bytes)
{
    auto frames = Hello().Frames();
    frames[index] = bytes;
    return Join(frames);
}

std::string HelloFrames(std::size_t from, std::size_t to)
{
    const auto frames = Hello().Frames();
    return Join({frames.begin() + from, frames.begin() + to});
}

std::vector<PcsCase> PcsCases()
{
    std::vector<PcsCase> cases;
    cases.push_back({"ValidSetShowsRtAndTheOnePage", Hello().Bytes(), false,
                     {s_header + "2114 bytes, 183 frames)", s_helloRt, s_helloPage}});
    cases.push_back({"SplitPagesShownInOrderWithEmptyRt", MakePcsSet("", {"NOW", "ON AIR", "TELVIO"}, '7').Bytes(),
                     false,
                     {s_header + "2103 bytes, 183 frames)", "  RT: \"\"", "  PS page 00 \"NOW     \" display time 7",
                      "  PS page 01 \"ON AIR  \" display time 7", "  PS page 02 \"TELVIO  \" display time 7"}});
    cases.push_back({"AllDisplayTimesZeroShowsNoPage", MakePcsSet("x", {}, '4').Bytes(), false,
                     {s_header + "2104 bytes, 183 frames)", "  RT: \"x\"", s_noPage}});
    cases.push_back({"DisplayTimeByteZeroWhenNoDelaySelected", MakePcsSet("", {"HELLO"}, '\0').Bytes(), false,
                     {s_header + "2103 bytes, 183 frames)", "  RT: \"\"",
                      "  PS page 00 \"HELLO   \" display time 0x00 (not a digit)"}});
    // A receiver reads every text through the RDS table: Latin-1 letters show as other letters.
    cases.push_back({"Latin1TextShownThroughTheRdsTable", MakePcsSet("Caf\xE9", {"\xC9T\xC9"}, '3').Bytes(), false,
                     {s_header + "2107 bytes, 183 frames)", "  RT: \"CafŊ\" (RDS character table)",
                      "  PS page 00 \"ÙTÙ     \" (RDS character table) display time 3"}});
    cases.push_back({"RdsCodesShowAsTheirLetters", MakePcsSet("Canci\x86n", {"\x8A" "and\x88"}, '3').Bytes(), false,
                     {s_header + "2110 bytes, 183 frames)", "  RT: \"Canción\" (RDS character table)",
                      "  PS page 00 \"Ñandú   \" (RDS character table) display time 3"}});
    cases.push_back({"RtLongerThanReceiverShows", MakePcsSet(std::string(70, 'R'), {"HELLO"}, '4').Bytes(), false,
                     {s_header + "2173 bytes, 183 frames)", "  RT: \"" + std::string(70, 'R') + "\"",
                      "  RT is 70 characters; a receiver shows the first 64", s_helloPage}});
    cases.push_back({"RtWithoutSpacesAndCarriageReturns", HelloWithFrame(0, PcsFrame("RT", "Now playing")), false,
                     {s_header + "2109 bytes, 183 frames)", s_helloRt,
                      "  RT payload is not two spaces, the text and three carriage returns; shown as received",
                      s_helloPage}});

    {
        auto frames = Hello().Frames();
        frames.insert(frames.begin() + 12, "AB");
        cases.push_back({"GarbageBetweenFramesIsSkipped", Join(frames), false,
                         {"unexpected byte 0x41 outside a frame; skipping to the next 0x00",
                          s_header + "2116 bytes, 183 frames)", s_helloRt, s_helloPage}});
    }
    const std::string missingPs05 = "  set incomplete: 182 of 183 frames; missing PS05";
    cases.push_back({"MissingTagEndAfterCompleteTag", HelloWithFrame(6, std::string("\0PS05        \x02", 14)), false,
                     {"malformed PCS-Electronics frame: missing 0x01 after tag PS05",
                      s_header + "2113 bytes, 182 frames)", missingPs05, s_helloRt, s_helloPage}});
    cases.push_back({"TagCutShortByEndByte", HelloWithFrame(6, std::string("\0PS1\x02", 5)), false,
                     {"malformed PCS-Electronics frame: missing 0x01 after tag PS1",
                      s_header + "2104 bytes, 182 frames)", missingPs05, s_helloRt, s_helloPage}});
    cases.push_back({"UnknownTag", HelloWithFrame(6, PcsFrame("XY", "        ")), false,
                     {"malformed PCS-Electronics frame: unknown tag \"X\"", s_header + "2112 bytes, 182 frames)",
                      missingPs05, s_helloRt, s_helloPage}});
    cases.push_back({"PageNumberOutOfRange", HelloWithFrame(6, PcsFrame("PS95", "        ")), false,
                     {"malformed PCS-Electronics frame: page number out of range in tag PS95",
                      s_header + "2114 bytes, 182 frames)", missingPs05, s_helloRt, s_helloPage}});
    cases.push_back({"PsPayloadTooShort", HelloWithFrame(6, PcsFrame("PS05", "7 bytes")), false,
                     {"malformed PCS-Electronics frame: PS05 payload is 7 bytes, expected 8",
                      s_header + "2113 bytes, 182 frames)", missingPs05, s_helloRt, s_helloPage}});
    cases.push_back({"PsPayloadTooLong", HelloWithFrame(6, PcsFrame("PS05", "NINEBYTES")), false,
                     {"frame too long: PS05 payload longer than 8 bytes; skipping to the next 0x00",
                      s_header + "2115 bytes, 182 frames)", missingPs05, s_helloRt, s_helloPage}});
    cases.push_back({"PdPayloadTooLong", HelloWithFrame(92, PcsFrame("PD00", "44")), false,
                     {"frame too long: PD00 payload longer than 1 byte; skipping to the next 0x00",
                      s_header + "2115 bytes, 182 frames)", "  set incomplete: 182 of 183 frames; missing PD00",
                      s_helloRt, s_noPage}});
    cases.push_back({"RtEndByteMissingBeforeNextFrame",
                     HelloWithFrame(0, std::string("\0RT\x01  Now playing\r\r\r", 20)), false,
                     {"malformed PCS-Electronics frame: missing 0x02 at the end of frame RT",
                      s_header + "2113 bytes, 182 frames)", "  set incomplete: 182 of 183 frames; missing RT",
                      "  RT: (no RT frame)", s_helloPage}});

    cases.push_back({"StreamStopsAtFrameBoundary", HelloFrames(0, 120), true,
                     {s_header + "1610 bytes, 120 frames)", "  set incomplete: 120 of 183 frames; missing PD28-PD90",
                      s_helloRt, s_helloPage}});
    cases.push_back({"StreamStopsInsidePayload", HelloFrames(0, 40) + Hello().Frames()[40].substr(0, 8), true,
                     {"truncated frame: PS39 ended after 2 payload bytes without 0x02", s_header + "614 bytes, 40 frames)",
                      "  set incomplete: 40 of 183 frames; missing PS39-PS90, PD00-PD90", s_helloRt, s_noPage}});
    cases.push_back({"StreamStopsInsideTag", HelloFrames(0, 3) + std::string("\0PS", 3), true,
                     {"truncated frame: the line went quiet inside the tag \"PS\"", s_header + "54 bytes, 3 frames)",
                      "  set incomplete: 3 of 183 frames; missing PS02-PS90, PD00-PD90", s_helloRt, s_noPage}});
    cases.push_back({"NewRtStartsANewSet", HelloFrames(0, 50) + Hello().Bytes(), false,
                     {s_header + "756 bytes, 50 frames)", "  set incomplete: 50 of 183 frames; missing PS49-PS90, PD00-PD90",
                      s_helloRt, s_noPage, s_header + "2114 bytes, 183 frames)", s_helloRt, s_helloPage}});
    {
        auto frames = Hello().Frames();
        frames.insert(frames.begin() + 5, frames[4]);
        cases.push_back({"DuplicateFrame", Join(frames), false,
                         {"duplicate frame PS03 in one set; the later one counts", s_header + "2129 bytes, 184 frames)",
                          s_helloRt, s_helloPage}});
    }
    {
        auto frames = Hello().Frames();
        std::swap(frames[4], frames[5]);
        cases.push_back({"FramesOutOfOrder", Join(frames), false,
                         {"frame PS03 out of order (after PS04)", s_header + "2114 bytes, 183 frames)", s_helloRt,
                          s_helloPage}});
    }
    {
        auto frames = Hello().Frames();
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!(i >= 2 && i <= 91 && i % 2 == 0)) // drops PS01, PS03, ... PS89
                kept.push_back(frames[i]);
        cases.push_back({"ManyGapsListedShort", Join(kept), false,
                         {s_header + "1439 bytes, 138 frames)",
                          "  set incomplete: 138 of 183 frames; missing PS01, PS03, PS05, PS07, PS09, PS11, ...",
                          s_helloRt, s_helloPage}});
    }
    return cases;
}

class PcsStreams : public testing::TestWithParam<PcsCase>
{
};

TEST_P(PcsStreams, PrintsWhatAReceiverWouldShow)
{
    const PcsCase& c = GetParam();
    EXPECT_EQ(DecodeStream(c.bytes, 0, c.quietAtEnd), c.expected);
}

// The program writes each frame in five pieces with pauses; chunking must not change the result.
TEST_P(PcsStreams, ChunkingDoesNotMatter)
{
    const PcsCase& c = GetParam();
    for (const std::size_t chunk : {1, 5, 64})
        EXPECT_EQ(DecodeStream(c.bytes, chunk, c.quietAtEnd), c.expected) << "chunks of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(Cases, PcsStreams, testing::ValuesIn(PcsCases()),
                         [](const testing::TestParamInfo<PcsCase>& info) { return std::string(info.param.name); });

TEST(PcsDecoderLimits, EndlessRtPayloadIsCappedAndReportedOnce)
{
    StreamDecoder decoder;
    const std::string start("\0RT\x01", 4);
    auto lines = decoder.Feed(start.data(), start.size());
    const std::string flood(64 * 1024, 'A');
    for (int i = 0; i < 16; ++i)
    {
        const auto part = decoder.Feed(flood.data(), flood.size());
        lines.insert(lines.end(), part.begin(), part.end());
        ASSERT_LE(decoder.BufferedBytes(), PcsDecoder::s_maxRtPayload);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "frame too long: RT payload over 1024 bytes; skipping to the next 0x00");

    // The next set after the flood is read normally.
    const auto set = decoder.Feed(Hello().Bytes().data(), Hello().Bytes().size());
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back(), s_helloPage);
}

// Random bytes must neither crash the decoder nor grow it, and a quiet line brings it back:
// the set sent after the noise is shown exactly as on a clean line.
TEST(PcsDecoderLimits, RecoversFromRandomNoiseAfterAQuietLine)
{
    const auto clean = DecodeStream(Hello().Bytes(), 0, false);
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        std::mt19937 generator(seed);
        StreamDecoder decoder;
        std::string noise(20000, '\0');
        for (auto& byte : noise)
        {
            // Mostly framing and tag bytes, so the noise reaches deep into the frame parser.
            static const char alphabet[] = {'\0', '\x01', '\x02', '\r', 'P', 'S', 'D', 'R', 'T', '0', '9', '=', 'x'};
            byte = generator() % 4 == 0 ? static_cast<char>(generator()) : alphabet[generator() % sizeof alphabet];
        }
        for (std::size_t at = 0; at < noise.size();)
        {
            const std::size_t size = std::min<std::size_t>(1 + generator() % 300, noise.size() - at);
            decoder.Feed(noise.data() + at, size);
            at += size;
            ASSERT_LE(decoder.BufferedBytes(), PcsDecoder::s_maxRtPayload + 8) << "seed " << seed;
        }
        decoder.Flush();
        EXPECT_EQ(decoder.Feed(Hello().Bytes().data(), Hello().Bytes().size()), clean) << "seed " << seed;
    }
}
} // namespace
