#include "engine/languages/HelpBookPath.h"
#include "support/BuildDir.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// What lies beside the executable, and which book the lookup must name.
struct BookCase
{
    const char* name;
    const char* canonical;
    const char* packEntry;    // made under Lang/: a book file, or a folder when it ends in '/'
    bool besideExecutable;    // a Telvio.htb next to the executable
    bool expectPack;          // true: Lang/{canonical}/Telvio.htb, false: the one beside
};

void PrintTo(const BookCase& c, std::ostream* os)
{
    *os << c.name;
}

const BookCase s_cases[] = {
    {"PackBookWins", "es", "es/Telvio.htb", true, true},
    {"PackBookWithoutFallback", "es", "es/Telvio.htb", false, true},
    {"NoPackBookFallsBack", "es", nullptr, true, false},
    {"NeitherBookStillNamesTheFallback", "es", nullptr, false, false},
    {"OtherLanguagesPackIsNotUsed", "es", "es_ES/Telvio.htb", true, false},
    {"FolderNamedLikeTheBookIsNotABook", "es", "es/Telvio.htb/", true, false},
    {"UnknownLanguageGoesToTheFallback", "", "es/Telvio.htb", true, false},
    {"EnglishWithoutPackFallsBack", "en", nullptr, true, false},
};

class HelpBookPathTest : public ::testing::TestWithParam<BookCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_dir = m_folder.Path();
    }

    void MakeFile(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "book";
    }

    TempFolder m_folder;
    fs::path m_dir;
};
}

TEST_P(HelpBookPathTest, NamesTheBookOfTheLanguageInForce)
{
    const BookCase& c = GetParam();
    if (c.packEntry)
    {
        const std::string entry = c.packEntry;
        if (entry.back() == '/')
            fs::create_directories(m_dir / "Lang" / entry);
        else
            MakeFile(m_dir / "Lang" / entry);
    }
    if (c.besideExecutable)
        MakeFile(m_dir / "Telvio.htb");

    const fs::path expected = c.expectPack ? m_dir / "Lang" / c.canonical / "Telvio.htb"
                                           : m_dir / "Telvio.htb";
    EXPECT_EQ(FindHelpBook(m_dir.string(), c.canonical).ToStdString(), expected.string());
}

INSTANTIATE_TEST_SUITE_P(Layouts, HelpBookPathTest, ::testing::ValuesIn(s_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The build places the books where the lookup looks for them.
TEST(HelpBookPathBuildTest, BuiltBooksAreWhereTheLookupFindsThem)
{
    const fs::path build = TestBuildDir();

    const std::string spanish = FindHelpBook(build.string(), "es").ToStdString();
    EXPECT_EQ(spanish, (build / "Lang/es/Telvio.htb").string());
    EXPECT_TRUE(fs::is_regular_file(spanish)) << "build the help_books target first";

    const std::string english = FindHelpBook(build.string(), "en").ToStdString();
    EXPECT_EQ(english, (build / "Telvio.htb").string());
    EXPECT_TRUE(fs::is_regular_file(english));
}
