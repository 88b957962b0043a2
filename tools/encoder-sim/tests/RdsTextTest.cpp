#include "RdsText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct RdsTextCase
{
    const char* name;
    std::string bytes;
    std::string shown;  // what QuoteRdsText prints, UTF-8
};

void PrintTo(const RdsTextCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string s_hint = " (RDS character table)";

const RdsTextCase s_cases[] = {
    // What the program's two character sets put on the wire for "Canción Ñandú Müller".
    {"Latin1AccentsShowAsOtherLetters", "Canci\xF3n \xD1" "and\xFA M\xFCller", "\"Canciœn Äandŕ Mśller\"" + s_hint},
    {"RdsCodesShowAsTheirLetters", "Canci\x86n \x8A" "and\x88 M\x99ller", "\"Canción Ñandú Müller\"" + s_hint},
    {"RdsSignsOfThreeUtf8Bytes", "\xA9 \xAB \xAE", "\"€ $ →\"" + s_hint},
    {"AsciiIsUnchangedWithoutHint", "Now playing: A-Z [1] {2} |3| 100% _", "\"Now playing: A-Z [1] {2} |3| 100% _\""},
    {"FourAsciiCodesShowTheTableSigns", "$^`~", "\"¤―‖¯\"" + s_hint},
    {"BackslashAndQuoteEscaped", "a\\b\"c", "\"a\\\\b\\\"c\""},
    {"ControlsEscapedWithoutHint", std::string("a\tb\0c\r", 6), "\"a\\x09b\\x00c\\x0D\""},
    {"UnusedCodesEscaped", "\x7F\xFF", "\"\\x7F\\xFF\"" + s_hint},
    {"EmptyText", "", "\"\""},
};

class RdsTextRendering : public testing::TestWithParam<RdsTextCase>
{
};

TEST_P(RdsTextRendering, ShowsWhatAReceiverShows)
{
    EXPECT_EQ(QuoteRdsText(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, RdsTextRendering, testing::ValuesIn(s_cases),
                         [](const testing::TestParamInfo<RdsTextCase>& info) { return std::string(info.param.name); });

// Every code with a character renders as exactly one UTF-8 character, never as an escape
// (except the escaped backslash and quote): no code of the shared table is lost on the way.
TEST(RdsTextRendering, EveryTableCodeIsOneCharacter)
{
    for (int code = 0x20; code <= 0xFE; ++code)
    {
        if (code == 0x7F)
            continue;
        const std::string shown = RdsTextToUtf8(std::string(1, static_cast<char>(code)));
        const bool escaped = code == '\\' || code == '"';
        const auto lead = static_cast<unsigned char>(shown[escaped ? 1 : 0]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
        ASSERT_NE(length, 0u) << "code " << code;
        EXPECT_EQ(shown.size(), length + (escaped ? 1 : 0)) << "code " << code;
        EXPECT_EQ(shown[0] == '\\', escaped) << "code " << code;
    }
}
} // namespace
