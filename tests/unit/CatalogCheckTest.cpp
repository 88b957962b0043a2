// Catalogs are checked before the toolkit parses them: its loader trusts every offset, length
// and plural-forms expression in the file, so anything it could not read safely must be refused
// and a normal catalog accepted.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/languages/CatalogCheck.h"
#include "support/CatalogBytes.h"
#include "support/TempFolder.h"

namespace
{
struct CatalogCase
{
    const char* name;
    std::string bytes;
    bool safe;
    // Megabytes of padding after the bytes, added only when the case runs: the cases are
    // made when the test program starts, for every test it runs.
    int paddingMiB = 0;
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
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    TempFolder m_folder;
    std::string m_root;
};

TEST_P(CatalogCheckTest, RefusesWhatTheToolkitCouldNotParseSafely)
{
    const std::string path =
        Write("messages.mo", GetParam().paddingMiB == 0
                                 ? GetParam().bytes
                                 : BuildCatalog(GetParam().bytes +
                                                std::string(GetParam().paddingMiB << 20, 'x')));
    EXPECT_EQ(GetParam().safe, IsCatalogSafe(path));
}

std::string Swapped(std::string bytes)
{
    // Every header word and table entry in the other byte order; the strings stay.
    for (size_t at = 0; at < 28 + 4 * 8; at += 4)
        std::swap(bytes[at], bytes[at + 3]), std::swap(bytes[at + 1], bytes[at + 2]);
    return bytes;
}

std::string WithPluralForms(const std::string& pluralForms)
{
    return BuildCatalog(CatalogHeader(pluralForms));
}

const std::string s_spanish = WithPluralForms("nplurals=2; plural=(n != 1);");
// The header is the first entry whose original starts with NUL, not only the empty one.
const std::string s_oneNulHeaderId = std::string(1, '\0');
// Offsets of the second original's length and offset words.
constexpr size_t kSecondOriginal = 28 + 8;

INSTANTIATE_TEST_SUITE_P(
    Catalogs, CatalogCheckTest,
    ::testing::Values(
        CatalogCase{"Spanish", s_spanish, true},
        CatalogCase{"OtherByteOrder", Swapped(WithPluralForms(NestedPluralForms(3))), true},
        CatalogCase{"NoPluralForms", BuildCatalog("Content-Type: text/plain\n"), true},
        CatalogCase{"Arabic",
                    WithPluralForms("nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : "
                                    "n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;"),
                    true},
        CatalogCase{"SixteenLevels", WithPluralForms(NestedPluralForms(16)), true},
        CatalogCase{"SeventeenLevels", WithPluralForms(NestedPluralForms(17)), false},
        CatalogCase{"DeeplyNested", WithPluralForms(NestedPluralForms(100000)), false},
        CatalogCase{"NestedInOtherByteOrder", Swapped(WithPluralForms(NestedPluralForms(50))),
                    false},
        // The parser recurses on chained ||, && and ?: just as on parentheses.
        CatalogCase{"LongOperatorChain",
                    WithPluralForms("nplurals=2; plural=n==1" + [] {
                        std::string chain;
                        for (int i = 0; i < 17; ++i)
                            chain += "||n==1";
                        return chain;
                    }() + ";"),
                    false},
        CatalogCase{"LongExpression",
                    WithPluralForms("nplurals=2; plural=n" + std::string(300, ' ') + ";"), false},
        // 2147483648 and 4294967295 wrap to INT_MIN and -1 in the parser: the remainder traps.
        CatalogCase{"OverlongNumber", WithPluralForms("nplurals=2; plural=2147483648 % 4294967295;"),
                    false},
        // The loader only parses a Plural-Forms line that ends, within the header's C string.
        CatalogCase{"PluralFormsWithoutLineEnd",
                    BuildCatalog("Plural-Forms: " + NestedPluralForms(1000)), true},
        CatalogCase{"PluralFormsAfterNul",
                    BuildCatalog(std::string("Content-Type: text/plain\n", 26) +
                                 CatalogHeader(NestedPluralForms(1000))),
                    true},
        // Fault: the header's original was one NUL byte, not empty; the check looked for an
        // empty one, found no header and passed a plural-forms expression nested 100,000 deep.
        CatalogCase{"HeaderIdOfOneNul",
                    BuildCatalogOf({{s_oneNulHeaderId, CatalogHeader(NestedPluralForms(100000))},
                                    {"Save", "Guardar"}}),
                    false},
        // Fault: a translation table at 0x8000002c passed as long as no header was found;
        // the loader reads the header's translation there.
        CatalogCase{"TranslationTableFarOutside",
                    WithWord(BuildCatalogOf({{s_oneNulHeaderId, CatalogHeader("nplurals=1;")},
                                             {"Save", "Guardar"}}),
                             kCatalogTranslationsWord, 0x8000002c),
                    false},
        CatalogCase{"OriginalTableOutside",
                    WithWord(s_spanish, kCatalogOriginalsWord, 0xfffffff0), false},
        CatalogCase{"CountBeyondTheTables", WithWord(s_spanish, kCatalogCountWord, 1000), false},
        // The loader adds offset and length in 32 bits: 0xfffffff0 + 0x20 wraps to 0x10.
        CatalogCase{"StringEndWrapsAround",
                    WithWord(WithWord(s_spanish, kSecondOriginal, 0x20), kSecondOriginal + 4,
                             0xfffffff0),
                    false},
        CatalogCase{"LastStringWithoutItsNul", s_spanish.substr(0, s_spanish.size() - 1), false},
        CatalogCase{"NoHeader", BuildCatalogOf({{"Save", "Guardar"}}), false},
        CatalogCase{"NoEntries", BuildCatalogOf({}) + std::string(8, '\0'), false},
        CatalogCase{"Huge", CatalogHeader(NestedPluralForms(1)), false, 5},
        CatalogCase{"NotACatalog", std::string("hello, world, this is no catalog"), false},
        CatalogCase{"Empty", std::string(), false},
        CatalogCase{"OnlyTheHeaderWords", s_spanish.substr(0, 28), false},
        CatalogCase{"HeaderOutsideTheFile", s_spanish.substr(0, 80), false}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) { return std::string(info.param.name); });

// Fault: the check looked in Lang/es and Lang/es_ES only, while the toolkit first tries the
// folder with the system's character set (Lang/es_ES.UTF-8) and the bare language's.
TEST_F(CatalogCheckTest, APackIsSafeOnlyWhenEachCatalogOfItsLanguageIs)
{
    const std::string good = BuildCatalog(CatalogHeader("nplurals=2; plural=(n != 1);"));
    const std::string bad = BuildCatalog(CatalogHeader(NestedPluralForms(1000)));
    const wxString dir = wxString::FromUTF8(m_root.c_str());

    EXPECT_TRUE(IsLanguagePackSafe(dir, "es")) << "a missing pack is no danger";
    Write("Lang/es/messages.mo", good);
    Write("Lang/es/wxstd.mo", good);
    EXPECT_TRUE(IsLanguagePackSafe(dir, "es"));
    EXPECT_TRUE(IsLanguagePackSafe(dir, "es_ES"));

    for (const char* folder : {"es", "es_ES", "es_ES.UTF-8", "es.UTF-8", "es_MX", "es@euro"})
        for (const char* sub : {"/", "/LC_MESSAGES/"})
            for (const char* file : {"messages.mo", "wxstd.mo", "wxstd-3.2.mo"})
            {
                const std::string relative = std::string("Lang/") + folder + sub + file;
                const std::string path = Write(relative, bad);
                EXPECT_FALSE(IsLanguagePackSafe(dir, "es")) << relative;
                EXPECT_FALSE(IsLanguagePackSafe(dir, "es_ES")) << relative;
                Write(relative, good);
            }
    EXPECT_TRUE(IsLanguagePackSafe(dir, "es"));

    // Another language's folders are not this pack's, even when the name begins alike.
    for (const char* folder : {"est", "eo", "ES"})
        Write(std::string("Lang/") + folder + "/messages.mo", bad);
    EXPECT_TRUE(IsLanguagePackSafe(dir, "es_ES"));
    EXPECT_FALSE(IsLanguagePackSafe(dir, "eo"));
}
}
