#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/feed/TextDecoding.h"

namespace
{
struct DecodingCase
{
    const char* name;
    std::string bytes;
    const wchar_t* text;
};

void PrintTo(const DecodingCase& decodingCase, std::ostream* os)
{
    *os << decodingCase.name;
}

class NowPlayingDecodingTest : public ::testing::TestWithParam<DecodingCase>
{
};

TEST_P(NowPlayingDecodingTest, ReadsUtf8WhenValidElseLatin1)
{
    const wxString decoded = DecodeNowPlayingLine(GetParam().bytes);
    EXPECT_EQ(decoded, wxString(GetParam().text)) << decoded.utf8_string();
}

const DecodingCase kDecodingCases[] = {
    {"Empty", "", L""},
    {"Ascii", "Radio 1 - News", L"Radio 1 - News"},
    {"Utf8Accents", "Canci\xC3\xB3n \xC3\x91" "and\xC3\xBA", L"Canci\u00F3n \u00D1and\u00FA"},
    {"Utf8Euro", "5 \xE2\x82\xAC", L"5 \u20AC"},
    {"Utf8OutsideBasicPlane", "a\xF0\x9F\x98\x80", L"a\U0001F600"},
    {"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBF" "Caf\xC3\xA9", L"Caf\u00E9"},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", L""},
    {"ByteOrderMarkOnlyAtTheStart", "a\xEF\xBB\xBF", L"a\uFEFF"},
    {"Latin1NotUtf8", "Canci\xF3n", L"Canci\u00F3n"},
    {"ByteOrderMarkThenLatin1KeepsItsBytes", "\xEF\xBB\xBF Caf\xE9",
     L"\u00EF\u00BB\u00BF Caf\u00E9"},
    {"TruncatedSequence", "Caf\xC3", L"Caf\u00C3"},
    {"TruncatedThreeByteSequence", "x\xE2\x82", L"x\u00E2\u0082"},
    {"OverlongSlash", "a\xC0\xAF", L"a\u00C0\u00AF"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", L"\u00E0\u0080\u00AF"},
    {"Surrogate", "\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
    {"AboveUnicode", "\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"},
    {"LoneContinuation", "\x80z", L"\u0080z"},
};

INSTANTIATE_TEST_SUITE_P(Lines, NowPlayingDecodingTest, ::testing::ValuesIn(kDecodingCases),
                         [](const ::testing::TestParamInfo<DecodingCase>& info)
                         { return std::string(info.param.name); });

TEST(NowPlayingDecodingZeroTest, ZeroBytesSurviveEitherWay)
{
    EXPECT_EQ(DecodeNowPlayingLine(std::string("a\0\xC3\xA9", 4)), wxString(L"a\0\u00E9", 3));
    EXPECT_EQ(DecodeNowPlayingLine(std::string("a\0\xE9", 3)), wxString(L"a\0\u00E9", 3));
}
}
