#include "DecodeHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace
{
// "FE 00 0A" as its bytes.
std::string Bytes(const char* hex)
{
    std::istringstream in(hex);
    std::string bytes;
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

struct UecpCase
{
    const char* name;
    const char* frame;
    std::vector<std::string> expected;
};

void PrintTo(const UecpCase& c, std::ostream* os)
{
    *os << c.name;
}

class UecpDecoding : public testing::TestWithParam<UecpCase>
{
};

TEST_P(UecpDecoding, PrintsEveryElementByName)
{
    EXPECT_EQ(DecodeStream(Bytes(GetParam().frame), 0, true), GetParam().expected);
}

// The frames are written out by hand (CRC-16 CCITT, start 0xFFFF, inverted, high byte first).
INSTANTIATE_TEST_SUITE_P(
    Frames, UecpDecoding,
    testing::Values(
        UecpCase{"Ps", "FE 00 00 00 0B 02 00 00 52 41 44 49 4F 20 35 20 19 E4 FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP PS \"RADIO 5 \" (data set 0, PSN 0)"}},
        UecpCase{"RtFlagB", "FE 00 00 02 0A 0A 00 00 06 01 57 6F 72 6C 64 09 D1 FF",
                 {"UECP frame to site 0, encoder 0, sequence 2, CRC good",
                  "  UECP RT \"World\" (data set 0, PSN 0), flag B, sent without end, replaces the "
                  "buffer"}},
        UecpCase{"Pi", "FE 00 00 00 05 01 00 00 C2 01 6E CA FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP PI C201 (data set 0, PSN 0)"}},
        UecpCase{"Pty", "FE 00 00 00 04 07 00 00 0A B7 A0 FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP PTY 10 (data set 0, PSN 0)"}},
        UecpCase{"Ptyn", "FE 00 00 00 0B 3E 00 00 4A 61 7A 7A 20 20 20 20 64 5B FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP PTYN \"Jazz    \" (data set 0, PSN 0)"}},
        UecpCase{"TaTp", "FE 00 00 00 04 03 00 00 02 FC 59 FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP TA off, TP on (data set 0, PSN 0)"}},
        UecpCase{"Ms", "FE 00 00 00 04 05 00 00 01 EB A3 FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP MS music (data set 0, PSN 0)"}},
        UecpCase{"Di", "FE 00 00 00 04 04 00 00 09 1C 1F FF",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP DI 9 (stereo, dynamic PTY) (data set 0, PSN 0)"}},
        UecpCase{"StuffedAddressAndText",
                 "FE FD 02 FD 02 00 04 05 00 00 00 CA BC FF "
                 "FE 00 00 00 0B 02 00 00 41 FD 00 42 FD 01 43 FD 02 20 20 72 20 FF",
                 {"UECP frame to site 1023, encoder 63, sequence none, CRC good",
                  "  UECP MS speech (data set 0, PSN 0)",
                  "UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP PS \"Aź" "Bŧ" "C\\xFF  \" (RDS character table) (data set 0, PSN 0)"}},
        UecpCase{"BadCrc", "FE 00 00 00 04 07 00 00 0A B7 A1 FF",
                 {"bad UECP frame: CRC B7A1 where the bytes give B7A0; ignored"}},
        UecpCase{"BadEscape", "FE 00 FD 05 00 FF",
                 {"bad UECP frame: an escape byte 0xFD not followed by 0x00, 0x01 or 0x02"}},
        UecpCase{"LengthMismatch", "FE 00 00 00 09 07 00 00 0A B7 A0 FF",
                 {"bad UECP frame: 10 bytes between start and stop do not match its message "
                  "length"}},
        UecpCase{"NoStop", "FE 00 00 00 04 07",
                 {"UECP frame without its stop byte (6 bytes) dropped"}},
        UecpCase{"ThenPira", "FE 00 00 00 04 05 00 00 01 EB A3 FF 52 54 31 3D 41 0D",
                 {"UECP frame to site 0, encoder 0, sequence none, CRC good",
                  "  UECP MS music (data set 0, PSN 0)", "PIRA RT1=\"A\": RadioText",
                  "  state: PS (none), PS mode not set, label period not set, RT \"A\""}}),
    [](const testing::TestParamInfo<UecpCase>& info) { return info.param.name; });

// Answers are UECP frames of their own, sent back for each frame: the code asked for, 1 for a
// frame whose CRC is bad, and the frame's sequence number when it has one.
TEST(UecpAnswers, AcknowledgeEachFrameAsAsked)
{
    StreamDecoder quiet;
    const std::string good = Bytes("FE 00 00 02 0A 0A 00 00 06 01 57 6F 72 6C 64 09 D1 FF");
    quiet.Feed(good.data(), good.size());
    EXPECT_EQ(quiet.TakeReplies(), "");

    StreamDecoder positive;
    positive.SetUecpAnswer(0);
    const auto lines = positive.Feed(good.data(), good.size());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "  answered: acknowledged");
    EXPECT_EQ(positive.TakeReplies(), Bytes("FE 00 00 00 03 18 00 02 5F 6D FF"));
    EXPECT_EQ(positive.TakeReplies(), "");

    StreamDecoder negative;
    negative.SetUecpAnswer(6);
    EXPECT_EQ(negative.Feed(good.data(), good.size())[2],
              "  answered: refused with code 6 (parameter out of range)");
    EXPECT_EQ(negative.TakeReplies(), Bytes("FE 00 00 00 03 18 06 02 F5 CB FF"));

    const std::string badCrc = Bytes("FE 00 00 00 04 07 00 00 0A B7 A1 FF");
    positive.Feed(badCrc.data(), badCrc.size());
    EXPECT_EQ(positive.TakeReplies(), Bytes("FE 00 00 00 02 18 01 05 74 FF"));
}
}
