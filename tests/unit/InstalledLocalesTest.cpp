// What the C library's locale store holds for a language: the start skips the toolkit's long
// search for a locale only when this says "certainly none", so a "none" that is wrong would
// leave the program in the wrong locale. Locales here are compiled by the C library's own
// localedef into temporary folders, and read back by its own tools to compare.
#include <locale.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/InstalledLocales.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
struct NameCase
{
    const char* name;
    const char* code;
    bool names;
};

TEST(InstalledLocalesTest, NamesOfALanguage)
{
    const NameCase cases[] = {
        {"en", "en", true},          {"en_GB", "en", true},        {"en.utf8", "en", true},
        {"en_US.UTF-8", "en", true}, {"en_IE@euro", "en", true},   {"en@shaw", "en", true},
        {"eng", "en", false},        {"ent_XX", "en", false},      {"es_ES.utf8", "en", false},
        {"C.utf8", "en", false},     {"", "en", false},            {"en", "", false},
        {"locale-archive", "en", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(c.names, NamesLocaleOf(c.name, c.code)) << c.name << " / " << c.code;
}

class CompiledLocalesTest : public testing::Test
{
protected:
    // Compiles a locale the way the system's locale generator does; about a second each.
    void CompileIntoArchive(const std::string& locale)
    {
        std::string output;
        ASSERT_TRUE(CompileLocaleIntoArchive(m_root.Path(), locale, output)) << output;
    }

    LocaleStore StoreAt(const std::string& folder) const
    {
        LocaleStore store;
        store.folder = folder;
        store.aliasFile = m_root / "locale.alias";
        return store;
    }

    TempFolder m_root;
};

TEST_F(CompiledLocalesTest, ArchiveNamesAreTheOnesTheCLibraryLists)
{
    ASSERT_TRUE(m_root.IsOk());
    ASSERT_NO_FATAL_FAILURE(CompileIntoArchive("en_GB.UTF-8"));
    ASSERT_NO_FATAL_FAILURE(CompileIntoArchive("de_AT.UTF-8"));
    const std::string folder = m_root / "usr/lib/locale";

    const std::optional<std::vector<std::string>> names =
        ReadLocaleArchiveNames(folder + "/locale-archive");
    ASSERT_TRUE(names.has_value());
    std::string listed;
    for (const std::string& name : *names)
        listed += name + "\n";
    std::string theirs;
    ASSERT_EQ(0, RunCommand("localedef --prefix='" + m_root.Path() + "' --list-archive", theirs));
    EXPECT_FALSE(theirs.empty());
    EXPECT_EQ(theirs, listed);

    EXPECT_TRUE(MayHaveLocaleOf("en", StoreAt(folder)));
    EXPECT_TRUE(MayHaveLocaleOf("de", StoreAt(folder)));
    EXPECT_FALSE(MayHaveLocaleOf("es", StoreAt(folder)));
    EXPECT_FALSE(MayHaveLocaleOf("e", StoreAt(folder)));
}

TEST_F(CompiledLocalesTest, FolderLocalesAreSeenAsTheCLibraryLoadsThem)
{
    ASSERT_TRUE(m_root.IsOk());
    const std::string folder = m_root / "locales";
    std::string output;
    ASSERT_TRUE(CompileLocaleFolder(folder, "es_ES.UTF-8", output)) << output;

    // The C library itself finds it there (LOCPATH points it at the folder).
    ASSERT_EQ(0, setenv("LOCPATH", folder.c_str(), 1));
    const locale_t loaded = newlocale(LC_ALL_MASK, "es_ES.UTF-8", nullptr);
    unsetenv("LOCPATH");
    ASSERT_NE(nullptr, loaded);
    freelocale(loaded);

    EXPECT_TRUE(MayHaveLocaleOf("es", StoreAt(folder)));
    EXPECT_FALSE(MayHaveLocaleOf("en", StoreAt(folder)));
}

// Every reason for doubt says "may have": an alias the C library would follow, LOCPATH, a
// folder that cannot be listed, an archive this reader does not know.
TEST_F(CompiledLocalesTest, DoubtSaysMayHave)
{
    ASSERT_TRUE(m_root.IsOk());
    const std::string folder = m_root / "locales";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    EXPECT_FALSE(MayHaveLocaleOf("en", StoreAt(folder)));
    EXPECT_FALSE(MayHaveLocaleOf("en", StoreAt(m_root / "no-such-folder")));

    LocaleStore withPath = StoreAt(folder);
    withPath.localePath = folder;
    EXPECT_TRUE(MayHaveLocaleOf("en", withPath));

    // Alias names are compared without regard to case, as the C library does.
    std::ofstream(m_root / "locale.alias") << "# comment en_GB\n"
                                           << "english\ten_GB.ISO-8859-1\n"
                                           << "  EN_ZZ   de_DE.UTF-8\n";
    EXPECT_TRUE(MayHaveLocaleOf("en", StoreAt(folder)));
    EXPECT_FALSE(MayHaveLocaleOf("de", StoreAt(folder)));
    std::remove((m_root / "locale.alias").c_str());

    std::ofstream(folder + "/locale-archive") << "not an archive at all";
    EXPECT_TRUE(MayHaveLocaleOf("en", StoreAt(folder)));
    EXPECT_FALSE(ReadLocaleArchiveNames(folder + "/locale-archive").has_value());
}

// Damaged archives are refused rather than read past their end; an absent one is empty.
TEST_F(CompiledLocalesTest, DamagedArchivesAreRefused)
{
    ASSERT_TRUE(m_root.IsOk());
    EXPECT_EQ(std::vector<std::string>(), ReadLocaleArchiveNames(m_root / "absent"));

    ASSERT_NO_FATAL_FAILURE(CompileIntoArchive("en_GB.UTF-8"));
    const std::string archive = m_root / "usr/lib/locale/locale-archive";
    const std::string whole = ReadWholeFile(archive);
    ASSERT_GT(whole.size(), 64u);
    uint32_t header[14];
    whole.copy(reinterpret_cast<char*>(header), sizeof header);
    const uint32_t nameTableAt = header[2];
    const uint32_t stringsAt = header[5];

    struct Damage
    {
        const char* what;
        size_t keep;           // bytes kept from the start
        size_t wordAt;         // header word to overwrite, or SIZE_MAX
        uint32_t word;
    };
    const Damage damages[] = {
        {"cut inside the header", 20, SIZE_MAX, 0},
        {"cut inside the name table", nameTableAt + 12, SIZE_MAX, 0},
        {"cut inside the names", stringsAt + 1, SIZE_MAX, 0},
        {"name table far past the end", whole.size(), 2, 0x7fffff00},
        {"huge name table", whole.size(), 4, 0x40000000},
        {"string table past the end", whole.size(), 5, 0x7fffff00},
        {"wrong magic", whole.size(), 0, 0x12345678},
    };
    for (const Damage& damage : damages)
    {
        std::string bytes = whole.substr(0, damage.keep);
        if (damage.wordAt != SIZE_MAX)
            bytes.replace(damage.wordAt * 4, 4, reinterpret_cast<const char*>(&damage.word), 4);
        const std::string path = m_root / "damaged";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(ReadLocaleArchiveNames(path).has_value()) << damage.what;
    }
}
}
