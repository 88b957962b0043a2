#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/PsPages.h"

namespace
{
const wxString kBlankPage = "        ";

std::vector<wxString> ToVector(const PsPages& pages)
{
    return std::vector<wxString>(pages.begin(), pages.end());
}

// The leading pages as given, every later page eight spaces.
std::vector<wxString> ExpectedPages(const std::vector<wxString>& leading)
{
    std::vector<wxString> pages(leading);
    pages.resize(kPsPageCount, kBlankPage);
    return pages;
}

struct PageCase
{
    const char* name;
    const wchar_t* text;
    size_t textLength;
    bool split;
    std::vector<wxString> leadingPages;
};

void PrintTo(const PageCase& pageCase, std::ostream* os)
{
    *os << pageCase.name;
}

class PsPagesCaseTest : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(PsPagesCaseTest, BuildsPages)
{
    const PageCase& pageCase = GetParam();
    const wxString text(pageCase.text, pageCase.textLength);

    EXPECT_EQ(ToVector(BuildPsPages(text, pageCase.split)), ExpectedPages(pageCase.leadingPages));
}

#define TEXT(literal) L"" literal, sizeof(L"" literal) / sizeof(wchar_t) - 1

const PageCase kPageCases[] = {
    {"ScrollEmpty", TEXT(""), false, {}},
    {"SplitEmpty", TEXT(""), true, {}},
    {"ScrollShortTextPadded", TEXT("abc"), false, {"abc     "}},
    {"ScrollEightCharsOnePage", TEXT("abcdefgh"), false, {"abcdefgh"}},
    {"ScrollNineCharsTwoWindows", TEXT("abcdefghi"), false, {"abcdefgh", "bcdefghi"}},
    {"ScrollKeepsSpaces", TEXT("ab        cd"), false,
     {"ab      ", "b       ", "        ", "       c", "      cd"}},
    {"ScrollKeepsControlBytes", TEXT("a\x01" "b"), false, {"a\x01" "b     "}},
    {"SplitTwoFiveLetterWords", TEXT("Hello World"), true, {"Hello   ", "World   "}},
    {"SplitThreePlusFourFillsPage", TEXT("abc defg"), true, {"abc defg"}},
    {"SplitFourOneLetterWords", TEXT("a b c d"), true, {"a b c d "}},
    {"SplitEightThenOne", TEXT("abcdefgh x"), true, {"abcdefgh", "x       "}},
    {"SplitSeventeenCharWordJoinedByNext", TEXT("abcdefghijklmnopq uvwxyz"), true,
     {"abcdefgh", "ijklmnop", "q uvwxyz"}},
    {"SplitSixteenCharWordNoEmptyPiece", TEXT("abcdefghijklmnop x"), true,
     {"abcdefgh", "ijklmnop", "x       "}},
    {"SplitHyphenDropped", TEXT("Jay-Z"), true, {"Jay Z   "}},
    {"SplitHyphenPartsTooLongToShare", TEXT("Rock-Around"), true, {"Rock    ", "Around  "}},
    {"SplitIgnoresExtraSpaces", TEXT("  one   two  "), true, {"one two "}},
    {"SplitTabsAndLineBreaksAreDelimiters", TEXT("a\tb\r\nc"), true, {"a b c   "}},
    {"SplitOnlyDelimiters", TEXT(" - \t\r\n -"), true, {}},
    {"SplitKeepsLatin1", TEXT("Caf\u00e9 No\u00ebl"), true, {L"Caf\u00e9    ", L"No\u00ebl    "}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PsPagesCaseTest, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info)
                         { return std::string(info.param.name); });

wxString MakeText(size_t length)
{
    wxString text;
    for (size_t i = 0; i < length; ++i)
        text += wxUniChar('!' + static_cast<int>(i % 90));
    return text;
}

TEST(PsPagesTest, ScrollOf98CharsEndsWithTheLastWindowOnPage90)
{
    const wxString text = MakeText(98);

    const PsPages pages = BuildPsPages(text, false);

    EXPECT_EQ(pages[0], text.Mid(0, 8));
    EXPECT_EQ(pages[89], text.Mid(89, 8));
    EXPECT_EQ(pages[90], text.Mid(90, 8));
}

TEST(PsPagesTest, ScrollIgnoresCharactersAfterThe98th)
{
    const wxString text = MakeText(150);

    EXPECT_EQ(ToVector(BuildPsPages(text, false)), ToVector(BuildPsPages(text.Left(98), false)));
}

TEST(PsPagesTest, SplitStopsAtTheFirstWordThatNeedsPage91)
{
    // One five-letter word per page fills pages 0 to 90; the next word would need page 91.
    // The one-letter word after it would still fit page 90, but packing has stopped.
    wxString text;
    for (int i = 0; i < kPsPageCount; ++i)
        text += wxString::Format("w%04d ", i);
    text += "abcdefgh x";

    const PsPages pages = BuildPsPages(text, true);

    EXPECT_EQ(pages[0], "w0000   ");
    EXPECT_EQ(pages[90], "w0090   ");
}

TEST(PsPagesTest, EveryPageIsEightCharacters)
{
    for (const wxString& text : {wxString(""), wxString("a"), MakeText(13), MakeText(200)})
    {
        for (bool split : {false, true})
        {
            for (const wxString& page : BuildPsPages(text, split))
                EXPECT_EQ(page.length(), static_cast<size_t>(kPsPageLength)) << text;
        }
    }
}

struct BlankCase
{
    const char* name;
    const wchar_t* page;
    bool blank;
};

void PrintTo(const BlankCase& blankCase, std::ostream* os)
{
    *os << blankCase.name;
}

class BlankPageTest : public ::testing::TestWithParam<BlankCase>
{
};

TEST_P(BlankPageTest, TellsWhiteSpaceFromText)
{
    EXPECT_EQ(IsBlankPage(GetParam().page), GetParam().blank);
}

const BlankCase kBlankCases[] = {
    {"EightSpaces", L"        ", true},
    {"Empty", L"", true},
    {"AllWhiteSpaceKinds", L" \t\r\n\v\f  ", true},
    {"TextAtTheEnd", L"       x", false},
    {"TextAtTheStart", L"x       ", false},
    {"NoBreakSpaceIsText", L"   \u00a0    ", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, BlankPageTest, ::testing::ValuesIn(kBlankCases),
                         [](const ::testing::TestParamInfo<BlankCase>& info)
                         { return std::string(info.param.name); });
}
