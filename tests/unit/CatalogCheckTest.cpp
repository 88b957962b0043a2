// Catalogs are checked before the toolkit parses them: a hostile plural-forms expression or a
// huge or malformed file must be refused, a normal catalog accepted.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "languages/CatalogCheck.h"
#include "support/CatalogBytes.h"
#include "support/TempFolder.h"

namespace
{
struct CatalogCase
{
    const char* name;
    std::string bytes;
    bool safe;
};

void PrintTo(const CatalogCase& c, std::ostream* out)
{
    *out << c.name;
}

class CatalogCheckTest : public ::testing::TestWithParam<CatalogCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_root = m_folder.Path();
    }

    std::string Write(const std::string& relative, const std::string& bytes)
    {
        const std::string path = m_root + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempFolder m_folder;
    std::string m_root;
};

TEST_P(CatalogCheckTest, RefusesWhatTheToolkitCouldNotParseSafely)
{
    const std::string path = Write("messages.mo", GetParam().bytes);
    EXPECT_EQ(GetParam().safe, IsCatalogSafe(path));
}

std::string Swapped(std::string bytes)
{
    // Every header word and table entry in the other byte order; the strings stay.
    for (size_t at = 0; at < 28 + 4 * 8; at += 4)
        std::swap(bytes[at], bytes[at + 3]), std::swap(bytes[at + 1], bytes[at + 2]);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogs, CatalogCheckTest,
    ::testing::Values(
        CatalogCase{"Spanish", BuildCatalog(CatalogHeader("nplurals=2; plural=(n != 1);")),
                    true},
        CatalogCase{"OtherByteOrder",
                    Swapped(BuildCatalog(CatalogHeader(NestedPluralForms(3)))), true},
        CatalogCase{"NoPluralForms", BuildCatalog("Content-Type: text/plain\n"), true},
        CatalogCase{"TenLevels", BuildCatalog(CatalogHeader(NestedPluralForms(10))), true},
        CatalogCase{"ElevenLevels", BuildCatalog(CatalogHeader(NestedPluralForms(11))), false},
        CatalogCase{"DeeplyNested", BuildCatalog(CatalogHeader(NestedPluralForms(100000))),
                    false},
        CatalogCase{"NestedInOtherByteOrder",
                    Swapped(BuildCatalog(CatalogHeader(NestedPluralForms(50)))), false},
        CatalogCase{"LongExpression",
                    BuildCatalog(CatalogHeader("nplurals=2; plural=n" + std::string(300, ' ') +
                                               ";")),
                    false},
        CatalogCase{"Huge",
                    BuildCatalog(CatalogHeader(NestedPluralForms(1)) + std::string(5 << 20, 'x')),
                    false},
        CatalogCase{"NotACatalog", std::string("hello, world, this is no catalog"), false},
        CatalogCase{"Empty", std::string(), false},
        CatalogCase{"HeaderOutsideTheFile",
                    BuildCatalog(CatalogHeader(NestedPluralForms(1))).substr(0, 80),
                    false}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) { return std::string(info.param.name); });

TEST_F(CatalogCheckTest, APackIsSafeOnlyWhenEachOfItsCatalogsIs)
{
    const std::string good = BuildCatalog(CatalogHeader("nplurals=2; plural=(n != 1);"));
    const std::string bad = BuildCatalog(CatalogHeader(NestedPluralForms(1000)));
    const wxString dir = wxString::FromUTF8(m_root.c_str());

    EXPECT_TRUE(IsLanguagePackSafe(dir, "es")) << "a missing pack is no danger";
    Write("Lang/es/messages.mo", good);
    Write("Lang/es/wxstd.mo", good);
    EXPECT_TRUE(IsLanguagePackSafe(dir, "es"));
    EXPECT_TRUE(IsLanguagePackSafe(dir, "es_ES"));

    Write("Lang/es/wxstd.mo", bad);
    EXPECT_FALSE(IsLanguagePackSafe(dir, "es"));
    EXPECT_FALSE(IsLanguagePackSafe(dir, "es_ES")) << "the toolkit falls back to es";

    Write("Lang/es/wxstd.mo", good);
    Write("Lang/es/LC_MESSAGES/messages.mo", bad);
    EXPECT_FALSE(IsLanguagePackSafe(dir, "es"));
}
}
