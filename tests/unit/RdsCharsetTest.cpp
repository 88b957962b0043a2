#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/encoder/PcsFrames.h"
#include "engine/encoder/PiraCommands.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/TextBytes.h"

namespace
{
// Every character of the table, in code order; what a title made of all of them sends.
wxString AllTableCharacters()
{
    wxString text;
    for (int code = 0x20; code <= 0xFF; ++code)
        if (const std::optional<wchar_t> ch = RdsTableCharacter(static_cast<unsigned char>(code)))
            text.append(1, wxUniChar(*ch));
    return text;
}

std::string RdsBytes(const wxString& text)
{
    return ToEncoderBytes(ToWireCharacters(text, TextCharset::Rds));
}

TEST(RdsCharsetTest, EveryCodeOfTheTableRoundTrips)
{
    for (int code = 0x20; code <= 0xFF; ++code)
    {
        const std::optional<wchar_t> ch = RdsTableCharacter(static_cast<unsigned char>(code));
        if (code == 0x7F || code == 0xFF)
        {
            EXPECT_FALSE(ch) << "code " << code << " is unused";
            continue;
        }
        ASSERT_TRUE(ch) << "code " << code;
        EXPECT_EQ(ToRdsCode(*ch), code) << "code " << code;
    }
}

TEST(RdsCharsetTest, NoTwoCodesShareACharacter)
{
    const wxString all = AllTableCharacters();
    ASSERT_EQ(all.length(), 0xE0u - 2);
    for (size_t i = 0; i < all.length(); ++i)
        EXPECT_EQ(all.find(all[i]), i) << "character at " << i << " appears twice";
}

TEST(RdsCharsetTest, ControlCodesAreNotTableCharacters)
{
    for (int code = 0; code < 0x20; ++code)
        EXPECT_FALSE(RdsTableCharacter(static_cast<unsigned char>(code))) << code;
}

struct CodeCase
{
    const char* name;
    wchar_t character;
    int code;
};

void PrintTo(const CodeCase& codeCase, std::ostream* os)
{
    *os << codeCase.name;
}

class RdsCodeTest : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(RdsCodeTest, CharacterGoesOutAsItsCode)
{
    EXPECT_EQ(ToRdsCode(GetParam().character), GetParam().code);
}

const CodeCase kCodeCases[] = {
    // The table's own letters and signs.
    {"SmallOAcute", L'\u00F3', 0x86},
    {"CapitalNTilde", L'\u00D1', 0x8A},
    {"SmallNTilde", L'\u00F1', 0x9A},
    {"SmallUAcute", L'\u00FA', 0x88},
    {"SmallUDiaeresis", L'\u00FC', 0x99},
    {"SmallEAcute", L'\u00E9', 0x82},
    {"Euro", L'\u20AC', 0xA9},
    {"Dollar", L'$', 0xAB},
    {"CurrencySign", L'\u00A4', 0x24},
    {"HorizontalBar", L'\u2015', 0x5E},
    {"SharpS", L'\u00DF', 0x8D},
    {"CapitalZCaron", L'\u017D', 0xCD},
    {"Ascii", L'A', 0x41},
    {"Space", L' ', 0x20},
    // Controls keep their code: the framing rules deal with them.
    {"Tab", L'\t', 0x09},
    {"Zero", L'\0', 0x00},
    // Not in the table, but a letter with marks on a base the table has.
    {"SmallAOgonek", L'\u0105', 'a'},
    {"SmallTCommaBelow", L'\u021B', 't'},
    {"CapitalAMacron", L'\u0100', 'A'},
    {"SmallYGrave", L'\u1EF3', 'y'},
    // Nothing to fall back on.
    {"CapitalLStroke", L'\u0141', '?'},
    {"Circumflex", L'^', '?'},
    {"Tilde", L'~', '?'},
    {"Delete", L'\x7F', '?'},
    {"Cyrillic", L'\u0416', '?'},
    {"OutsideBasicPlane", L'\U0001F600', '?'},
};

INSTANTIATE_TEST_SUITE_P(Cases, RdsCodeTest, ::testing::ValuesIn(kCodeCases),
                         [](const ::testing::TestParamInfo<CodeCase>& info)
                         { return std::string(info.param.name); });

TEST(RdsCharsetTest, MeasuredTitleGoesOutInTableCodes)
{
    EXPECT_EQ(RdsBytes(L"Canci\u00F3n \u00D1and\u00FA M\u00FCller"),
              "Canci\x86n \x8A" "and\x88 M\x99ller");
}

TEST(RdsCharsetTest, Latin1LeavesTheTextAsItIs)
{
    const wxString text = L"Canci\u00F3n \u20AC$ \u0105";
    EXPECT_EQ(ToWireCharacters(text, TextCharset::Latin1), text);
}

TEST(RdsCharsetTest, NamesReadBackAndOthersAreRefused)
{
    EXPECT_EQ(CharsetFromName("latin1"), TextCharset::Latin1);
    EXPECT_EQ(CharsetFromName("rds"), TextCharset::Rds);
    EXPECT_STREQ(CharsetName(TextCharset::Rds), "rds");
    EXPECT_STREQ(CharsetName(TextCharset::Latin1), "latin1");
    for (const char* bad : {"", "RDS", "utf8", "latin-1", " rds"})
        EXPECT_FALSE(CharsetFromName(bad)) << bad;
}

// A PCS-Electronics frame ends at 0x02; no table character, and no control in a title, may
// put a frame byte inside a text.
TEST(RdsCharsetTest, PcsFramesCarryNoFrameBytesAfterConversion)
{
    const wxString text = AllTableCharacters() + wxString(L"\x01\x02") + wxUniChar(0);
    for (const PcsFrame& frame :
         BuildPcsElectronicsFrames(text, text, true, RdsDelay::FromSeconds(1), TextCharset::Rds))
        for (char byte : frame.payload)
            EXPECT_GT(static_cast<unsigned char>(byte), 0x02) << frame.tag;

    const std::vector<PcsFrame> frames = BuildPcsElectronicsFrames(
        L"\u00F3\x01", L"\u00D1\x02x", true, RdsDelay::FromSeconds(1), TextCharset::Rds);
    EXPECT_EQ(frames[0].payload, "  \x8A x\r\r\r");
    EXPECT_EQ(frames[1].payload, "\x86       ");
}

TEST(RdsCharsetTest, PiraLinesCarryNoLineBreaksAfterConversion)
{
    const wxString text = AllTableCharacters() + "\r\n";
    for (const PiraLine& line : BuildPiraCommandLines(text, text, true, RdsDelay::FromSeconds(1),
                                                      PiraCache{}, TextCharset::Rds))
    {
        const std::string body = line.bytes.substr(0, line.bytes.size() - 1);
        EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos) << body;
    }

    PiraCache told;  // the delay and the split said before: only the texts go out
    told.lastDelaySent = 1;
    told.lastSplitSent = 1;
    const std::vector<PiraLine> lines = BuildPiraCommandLines(
        L"\u00F1\r$", L"\u20AC\n\u00FC", true, RdsDelay::FromSeconds(1), told, TextCharset::Rds);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].bytes, "DPS1=\x9A \xAB\r");
    EXPECT_EQ(lines[1].bytes, "RT1=\xA9 \x99\r");
}
}
