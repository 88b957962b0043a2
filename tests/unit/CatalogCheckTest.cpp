// Catalogs are checked before the toolkit parses them: a hostile plural-forms expression or a
// huge or malformed file must be refused, a normal catalog accepted.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/CatalogCheck.h"

namespace
{
void PutWord(std::string& out, uint32_t value)
{
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// A compiled catalog in the machine's byte order: the header entry (msgid "") and one message.
std::string BuildCatalog(const std::string& header)
{
    const std::vector<std::pair<std::string, std::string>> entries = {{"", header},
                                                                      {"Save", "Guardar"}};
    const uint32_t count = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * count;
    uint32_t text = translations + 8 * count;
    std::string tables, strings;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& entry : entries)
        {
            const std::string& s = pass == 0 ? entry.first : entry.second;
            PutWord(tables, static_cast<uint32_t>(s.size()));
            PutWord(tables, text + static_cast<uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    std::string out;
    for (const uint32_t word : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        PutWord(out, word);
    return out + tables + strings;
}

std::string Header(const std::string& pluralForms)
{
    return "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + pluralForms + "\n";
}

std::string Nested(int depth)
{
    return "nplurals=2; plural=" + std::string(depth, '(') + "n" + std::string(depth, ')') + ";";
}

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
        char pattern[] = "/tmp/telvio-catalog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }

    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

    std::string Write(const std::string& relative, const std::string& bytes)
    {
        const std::string path = m_root + "/" + relative;
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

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
        CatalogCase{"Spanish", BuildCatalog(Header("nplurals=2; plural=(n != 1);")), true},
        CatalogCase{"OtherByteOrder", Swapped(BuildCatalog(Header(Nested(3)))), true},
        CatalogCase{"NoPluralForms", BuildCatalog("Content-Type: text/plain\n"), true},
        CatalogCase{"TenLevels", BuildCatalog(Header(Nested(10))), true},
        CatalogCase{"ElevenLevels", BuildCatalog(Header(Nested(11))), false},
        CatalogCase{"DeeplyNested", BuildCatalog(Header(Nested(100000))), false},
        CatalogCase{"NestedInOtherByteOrder", Swapped(BuildCatalog(Header(Nested(50)))), false},
        CatalogCase{"LongExpression",
                    BuildCatalog(Header("nplurals=2; plural=n" + std::string(300, ' ') + ";")),
                    false},
        CatalogCase{"Huge", BuildCatalog(Header(Nested(1)) + std::string(5 << 20, 'x')), false},
        CatalogCase{"NotACatalog", std::string("hello, world, this is no catalog"), false},
        CatalogCase{"Empty", std::string(), false},
        CatalogCase{"HeaderOutsideTheFile", BuildCatalog(Header(Nested(1))).substr(0, 80),
                    false}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) { return std::string(info.param.name); });

TEST_F(CatalogCheckTest, APackIsSafeOnlyWhenEachOfItsCatalogsIs)
{
    const std::string good = BuildCatalog(Header("nplurals=2; plural=(n != 1);"));
    const std::string bad = BuildCatalog(Header(Nested(1000)));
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
