#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/encoder/TextBytes.h"

namespace
{
using namespace std::string_literals;

struct ByteCase
{
    const char* name;
    const wchar_t* text;
    std::string bytes;
};

void PrintTo(const ByteCase& byteCase, std::ostream* os)
{
    *os << byteCase.name;
}

class EncoderBytesTest : public ::testing::TestWithParam<ByteCase>
{
};

TEST_P(EncoderBytesTest, OneBytePerCharacter)
{
    EXPECT_EQ(ToEncoderBytes(GetParam().text), GetParam().bytes);
}

const ByteCase kByteCases[] = {
    {"Empty", L"", ""},
    {"Ascii", L"Radio 1", "Radio 1"},
    {"Latin1", L"Caf\u00e9 \u00a0\u00ff", "Caf\xe9 \xa0\xff"},
    {"FirstBeyondLatin1", L"\u0100", "?"},
    {"Euro", L"5\u20ac", "5?"},
    {"OutsideBasicPlane", L"a\U0001F600b", "a?b"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncoderBytesTest, ::testing::ValuesIn(kByteCases),
                         [](const ::testing::TestParamInfo<ByteCase>& info)
                         { return std::string(info.param.name); });

TEST(TextBytesTest, EveryByteValueRoundTrips)
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));

    const wxString text = FromFileBytes(bytes);

    ASSERT_EQ(text.length(), 256u);
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(static_cast<int>(text[value].GetValue()), value);
    EXPECT_EQ(ToEncoderBytes(text), bytes);
}

TEST(TextBytesTest, ZeroBytesDoNotEndTheText)
{
    EXPECT_EQ(FromFileBytes("a\0\0b"s).length(), 4u);
}

TEST(TextBytesTest, PcsFrameBytesBecomeSpaces)
{
    const wxString text = FromFileBytes("a\0b\x01" "c\x02" "d\x03\r\n\xff"s);

    EXPECT_EQ(ToEncoderBytes(BlankPcsFrameBytes(text)), "a b c d\x03\r\n\xff"s);
}

TEST(TextBytesTest, PiraLineBreaksBecomeSpaces)
{
    const wxString text = FromFileBytes("a\rb\nc\td\0\x01"s);

    EXPECT_EQ(ToEncoderBytes(BlankPiraLineBreaks(text)), "a b c\td\0\x01"s);
}
}
