#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/encoder/UecpFrames.h"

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

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (const char c : bytes)
    {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        hex += byte;
    }
    if (!hex.empty())
        hex.pop_back();
    return hex;
}

struct FrameCase
{
    const char* name;
    UecpAddress address;
    unsigned char sequence;
    std::string element;
    const char* frame;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

const UecpTarget kMain{};

class UecpFrameTest : public testing::TestWithParam<FrameCase>
{
};

TEST_P(UecpFrameTest, EncodesByteForByte)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(Hex(EncodeUecpFrame(c.address, c.sequence, c.element)), Hex(Bytes(c.frame)));
}

// Each expected frame was worked out apart from this code: CRC-16 CCITT (0x1021, start 0xFFFF,
// inverted) over address to element, sent high byte first, then stuffed.
INSTANTIATE_TEST_SUITE_P(
    Elements, UecpFrameTest,
    testing::Values(
        FrameCase{"Ps", {}, 0, MakeUecpPs(kMain, "RADIO 5"),
                  "FE 00 00 00 0B 02 00 00 52 41 44 49 4F 20 35 20 19 E4 FF"},
        FrameCase{"PsCutToEight", {}, 0, MakeUecpPs(kMain, "RADIO 5 AND MORE"),
                  "FE 00 00 00 0B 02 00 00 52 41 44 49 4F 20 35 20 19 E4 FF"},
        FrameCase{"RtFlagA", {}, 1, MakeUecpRt(kMain, "Hello", false),
                  "FE 00 00 01 0A 0A 00 00 06 00 48 65 6C 6C 6F A9 EF FF"},
        FrameCase{"RtFlagB", {}, 2, MakeUecpRt(kMain, "World", true),
                  "FE 00 00 02 0A 0A 00 00 06 01 57 6F 72 6C 64 09 D1 FF"},
        FrameCase{"Pi", {}, 0, MakeUecpPi(kMain, 0xC201),
                  "FE 00 00 00 05 01 00 00 C2 01 6E CA FF"},
        FrameCase{"Pty", {}, 0, MakeUecpPty(kMain, 10), "FE 00 00 00 04 07 00 00 0A B7 A0 FF"},
        FrameCase{"Ptyn", {}, 0, MakeUecpPtyn(kMain, "Jazz"),
                  "FE 00 00 00 0B 3E 00 00 4A 61 7A 7A 20 20 20 20 64 5B FF"},
        FrameCase{"TpWithoutTa", {}, 0, MakeUecpTaTp(kMain, false, true),
                  "FE 00 00 00 04 03 00 00 02 FC 59 FF"},
        FrameCase{"MsMusic", {}, 0, MakeUecpMs(kMain, true),
                  "FE 00 00 00 04 05 00 00 01 EB A3 FF"},
        FrameCase{"Di", {}, 0, MakeUecpDi(kMain, 9), "FE 00 00 00 04 04 00 00 09 1C 1F FF"},
        FrameCase{"DataSetAndService", {}, 0, MakeUecpPty({2, 5}, 1),
                  "FE 00 00 00 04 07 02 05 01 97 5E FF"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// Every special byte, wherever it falls between the start and the stop, goes out escaped.
INSTANTIATE_TEST_SUITE_P(
    Stuffing, UecpFrameTest,
    testing::Values(
        FrameCase{"AddressAllOnes", {1023, 63}, 0, MakeUecpMs(kMain, false),
                  "FE FD 02 FD 02 00 04 05 00 00 00 CA BC FF"},
        FrameCase{"AddressFD", {3, 61}, 0, MakeUecpMs(kMain, false),
                  "FE 00 FD 00 00 04 05 00 00 00 3E 10 FF"},
        FrameCase{"AddressFE", {3, 62}, 0, MakeUecpMs(kMain, false),
                  "FE 00 FD 01 00 04 05 00 00 00 E6 92 FF"},
        FrameCase{"SequenceFF", {}, 0xFF, MakeUecpMs(kMain, false),
                  "FE 00 00 FD 02 04 05 00 00 00 AF 3D FF"},
        FrameCase{"Text", {}, 0, MakeUecpPs(kMain, "A\xFD" "B\xFE" "C\xFF"),
                  "FE 00 00 00 0B 02 00 00 41 FD 00 42 FD 01 43 FD 02 20 20 72 20 FF"},
        FrameCase{"CrcHighFD", {}, 2, MakeUecpPty(kMain, 6),
                  "FE 00 00 02 04 07 00 00 06 FD 00 6C FF"},
        FrameCase{"CrcHighFE", {}, 7, MakeUecpPty(kMain, 2),
                  "FE 00 00 07 04 07 00 00 02 FD 01 E9 FF"},
        FrameCase{"CrcHighFF", {}, 2, MakeUecpPty(kMain, 23),
                  "FE 00 00 02 04 07 00 00 17 FD 02 7C FF"},
        FrameCase{"CrcLowFD", {}, 3, MakeUecpPty(kMain, 22),
                  "FE 00 00 03 04 07 00 00 16 AA FD 00 FF"},
        FrameCase{"CrcLowFE", {}, 4, MakeUecpPty(kMain, 20),
                  "FE 00 00 04 04 07 00 00 14 42 FD 01 FF"},
        FrameCase{"CrcLowFF", {}, 1, MakeUecpPty(kMain, 20),
                  "FE 00 00 01 04 07 00 00 14 01 FD 02 FF"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST(UecpCrcTest, CheckValue)
{
    EXPECT_EQ(ComputeUecpCrc("123456789"), 0xD64E);
}

TEST(UecpCrcTest, RadioTextLongerThanSixtyFourIsCut)
{
    const std::string element = MakeUecpRt(kMain, std::string(70, 'x'), false);
    ASSERT_EQ(element.size(), 3u + 1 + 1 + 64);
    EXPECT_EQ(static_cast<unsigned char>(element[3]), 65);
}

TEST(UecpStuffingTest, UnstuffingUndoesStuffingAndRefusesBadEscapes)
{
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every.push_back(static_cast<char>(byte));
    EXPECT_EQ(UnstuffUecpBytes(StuffUecpBytes(every)), every);
    EXPECT_EQ(UnstuffUecpBytes(Bytes("41 FD 03")), std::nullopt);
    EXPECT_EQ(UnstuffUecpBytes(Bytes("41 FD")), std::nullopt);
}

TEST(UecpAcknowledgementTest, ReadsPositiveAndNegativeAnswers)
{
    const auto positive = ParseUecpAcknowledgement(EncodeUecpFrame({}, 0, Bytes("18 00")));
    ASSERT_TRUE(positive);
    EXPECT_TRUE(positive->IsPositive());
    EXPECT_EQ(positive->sequence, std::nullopt);

    const auto negative = ParseUecpAcknowledgement(EncodeUecpFrame({}, 0, Bytes("18 06 FE")));
    ASSERT_TRUE(negative);
    EXPECT_FALSE(negative->IsPositive());
    EXPECT_EQ(negative->code, 6);
    EXPECT_EQ(negative->sequence, 0xFE);
    EXPECT_STREQ(DescribeUecpAcknowledgementCode(negative->code), "parameter out of range");
    EXPECT_STREQ(DescribeUecpAcknowledgementCode(200), "unknown error");
}

TEST(UecpAcknowledgementTest, RefusesWhatIsNoGoodAcknowledgement)
{
    std::string badCrc = EncodeUecpFrame({}, 0, Bytes("18 00"));
    badCrc[badCrc.size() - 2] ^= 0x01;
    EXPECT_EQ(ParseUecpAcknowledgement(badCrc), std::nullopt);
    EXPECT_EQ(ParseUecpAcknowledgement(EncodeUecpFrame({}, 0, MakeUecpMs(kMain, true))),
              std::nullopt);
    std::string noStop = EncodeUecpFrame({}, 0, Bytes("18 00"));
    noStop.pop_back();
    EXPECT_EQ(ParseUecpAcknowledgement(noStop), std::nullopt);
    EXPECT_EQ(ParseUecpAcknowledgement(Bytes("FE FF")), std::nullopt);
}
}
