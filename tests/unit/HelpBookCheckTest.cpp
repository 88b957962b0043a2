// Help books are checked before the toolkit's viewer reads them: a contents file nested
// 32,000 deep overflowed its parser's stack at F1, and a 314 KB book that unpacked to 300 MB
// took 45 s and 5 GB. Books past the limits are refused; the books the build makes pass.
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/languages/HelpBookCheck.h"
#include "support/BuildDir.h"
#include "support/HelpBookZip.h"
#include "support/TempFolder.h"

namespace
{
const char* Describe(HelpBookVerdict verdict)
{
    switch (verdict)
    {
    case HelpBookVerdict::Sound: return "sound";
    case HelpBookVerdict::Unreadable: return "unreadable";
    case HelpBookVerdict::TooManyFiles: return "too many files";
    case HelpBookVerdict::TooLarge: return "too large";
    case HelpBookVerdict::TooDeep: return "too deep";
    }
    return "?";
}

// Each archive is made when its case runs: CTest starts a process per case.
struct BookCase
{
    const char* name;
    std::string (*archive)();
    HelpBookVerdict verdict;
};

void PrintTo(const BookCase& c, std::ostream* out)
{
    *out << c.name << " (" << Describe(c.verdict) << ")";
}

BookEntries ManyPages(size_t count)
{
    BookEntries entries = SmallBook(NestedContents(1));
    for (size_t i = entries.size(); i < count; ++i)
        entries.push_back({"page" + std::to_string(i) + ".html", "<p>"});
    return entries;
}

BookEntries WithEntry(BookEntries entries, const std::string& name, const std::string& bytes)
{
    entries.insert(entries.begin(), {name, bytes});
    return entries;
}

// Zeros pack about a thousand to one: a few kilobytes that unpack past the limit.
std::string Zeros()
{
    return std::string(kMaxHelpBookBytes + 1, '\0');
}

std::string Half()
{
    return std::string(kMaxHelpBookBytes / 2 + 1, 'x');
}

class HelpBookCheckTest : public ::testing::TestWithParam<BookCase>
{
protected:
    TempFolder m_folder;
};

TEST_P(HelpBookCheckTest, RefusesWhatTheViewerCouldNotReadSafely)
{
    ASSERT_TRUE(m_folder.IsOk());
    const std::string path = m_folder / "Telvio.htb";
    std::ofstream(path, std::ios::binary) << GetParam().archive();
    EXPECT_STREQ(Describe(CheckHelpBook(path)), Describe(GetParam().verdict));
}

INSTANTIATE_TEST_SUITE_P(
    Books, HelpBookCheckTest,
    ::testing::Values(
        BookCase{"small book", [] { return PackBook(SmallBook(NestedContents(3))); },
                 HelpBookVerdict::Sound},
        // html, body, the lists and the entry's object.
        BookCase{"contents at the nesting limit",
                 [] { return PackBook(SmallBook(NestedContents(kMaxHelpBookNesting - 3))); },
                 HelpBookVerdict::Sound},
        BookCase{"contents 32,000 lists deep",
                 [] { return PackBook(SmallBook(NestedContents(32000))); },
                 HelpBookVerdict::TooDeep},
        BookCase{"contents just past the limit",
                 [] { return PackBook(SmallBook(NestedContents(kMaxHelpBookNesting - 2))); },
                 HelpBookVerdict::TooDeep},
        BookCase{"index nested deep",
                 [] { return PackBook(SmallBook("<ul></ul>", NestedContents(200))); },
                 HelpBookVerdict::TooDeep},
        // The project names the contents; its name need not end in .hhc.
        BookCase{"deep contents under another name",
                 []
                 {
                     return PackBook({{"book.hhp", "[OPTIONS]\nContents file=toc.html\n"},
                                      {"toc.html", NestedContents(200)}});
                 },
                 HelpBookVerdict::TooDeep},
        BookCase{"zip bomb",
                 [] { return PackBook(WithEntry(SmallBook("<ul></ul>"), "zeros.bin", Zeros())); },
                 HelpBookVerdict::TooLarge},
        BookCase{"entries together past the limit",
                 []
                 {
                     return PackBook(WithEntry(WithEntry(SmallBook("<ul></ul>"), "a.html", Half()),
                                               "b.html", Half()));
                 },
                 HelpBookVerdict::TooLarge},
        // Declared sizes alone are not trusted: what unpacks is counted.
        BookCase{"bomb that declares a small size",
                 []
                 {
                     return WithDeclaredSize(
                         PackBook(WithEntry(SmallBook("<ul></ul>"), "zeros.bin", Zeros())),
                         "zeros.bin", 100);
                 },
                 HelpBookVerdict::TooLarge},
        // The viewer sizes its buffer by the declared size.
        BookCase{"contents that declare 4 GB",
                 [] {
                     return WithDeclaredSize(PackBook(SmallBook("<ul></ul>")), "Telvio.hhc",
                                             0xFFFFFFF0u);
                 },
                 HelpBookVerdict::TooLarge},
        BookCase{"as many entries as allowed",
                 [] { return PackBook(ManyPages(kMaxHelpBookEntries)); }, HelpBookVerdict::Sound},
        BookCase{"one entry too many", [] { return PackBook(ManyPages(kMaxHelpBookEntries + 1)); },
                 HelpBookVerdict::TooManyFiles},
        BookCase{"not an archive", [] { return std::string("this is not a zip archive\n"); },
                 HelpBookVerdict::Unreadable},
        BookCase{"empty archive",
                 [] { return std::string("PK\x05\x06", 4) + std::string(18, '\0'); },
                 HelpBookVerdict::Sound}));

TEST(HelpBookCheck, MissingBookIsUnreadable)
{
    TempFolder folder;
    EXPECT_EQ(CheckHelpBook(folder / "missing.htb"), HelpBookVerdict::Unreadable);
}

TEST(HelpBookCheck, BuiltBooksPass)
{
    for (const char* book : {"/Telvio.htb", "/Lang/es/Telvio.htb"})
    {
        SCOPED_TRACE(book);
        const std::string path = TestBuildDir() + book;
        ASSERT_TRUE(std::ifstream(path).good()) << "build the help_books target first";
        EXPECT_STREQ(Describe(CheckHelpBook(path)), "sound");
    }
}

struct NestingCase
{
    const char* name;
    std::string markup;
    int nesting;
};

void PrintTo(const NestingCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Repeat(const std::string& text, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

class MarkupNestingTest : public ::testing::TestWithParam<NestingCase>
{
};

TEST_P(MarkupNestingTest, CountsTheLevelsTheToolkitDescends)
{
    EXPECT_EQ(MeasureMarkupNesting(GetParam().markup), GetParam().nesting);
}

// Each of the deep cases below overflowed the toolkit's stack at 32,000 levels.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupNestingTest,
    ::testing::Values(
        NestingCase{"flat list", "<ul><li>a<li>b<li>c</ul>", 1},
        NestingCase{
            "items and parameters left open",
            "<ul>" + Repeat("<li><object><param name=a><param name=b></object>", 500) + "</ul>", 2},
        NestingCase{"nested lists", Repeat("<UL>", 70) + Repeat("</ul>", 70), 70},
        NestingCase{"lists never closed", Repeat("<ul>", 70), 70},
        NestingCase{"closed items nested", Repeat("<li>", 70) + Repeat("</li>", 70), 70},
        NestingCase{"other elements nested", Repeat("<div>", 70) + Repeat("</div>", 70), 70},
        // An end tag closes the latest open tag of its name, even across others.
        NestingCase{"crossed pairs", Repeat("<x><y><x></y></x>", 70) + Repeat("</x>", 70), 72},
        NestingCase{"stray end tags", Repeat("</ul>", 50) + "<ul></ul>", 1},
        NestingCase{"tags in comments", "<!-- " + Repeat("<ul>", 70) + " -->" + "<ul></ul>", 1},
        NestingCase{"wide encoding", std::string("<\0u\0l\0>\0", 8), -1},
        NestingCase{"script", "<script>a</script>", -1},
        NestingCase{"quoted '>' in a value", "<param value=\"a > b\">", -1},
        NestingCase{"quoted '>' outside a value", "<p \"a>b\">", 0}));
} // namespace
