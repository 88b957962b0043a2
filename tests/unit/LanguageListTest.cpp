// The language list: which pack folders under {dir}/Lang, with which of the toolkit's installed
// catalogs, make a language appear, in which order, with which identifier. Runs on a real
// temporary folder (standing in for the toolkit's catalog folder too) and the toolkit's own
// language table.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "engine/languages/LanguageList.h"
#include "support/TempFolder.h"

namespace
{
enum class Entry
{
    File,
    Folder
};

struct PackEntry
{
    const char* path;  // below {dir}/Lang
    Entry kind;
};

struct ListCase
{
    const char* name;
    std::vector<PackEntry> entries;
    std::vector<int> expectedIds;  // English, always last, is added by the test
    std::vector<const char*> toolkitCatalogs = {};  // below the toolkit's catalog folder
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

wxString Describe(int language)
{
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
    return info ? info->Description : wxString();
}

class LanguageListTest : public ::testing::TestWithParam<ListCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_dir = m_folder.Path();
        m_toolkitCatalogs = m_dir + "/toolkit-locale";
    }

    void Create(const PackEntry& entry)
    {
        const wxString path = m_dir + "/Lang/" + entry.path;
        if (entry.kind == Entry::Folder)
        {
            ASSERT_TRUE(wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL)) << path;
            return;
        }
        CreateFile(path);
    }

    static void CreateFile(const wxString& path)
    {
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL));
        wxFFile file(path, "w");
        ASSERT_TRUE(file.IsOpened()) << path;
    }

    wxInitializer m_toolkit;  // the language table needs the toolkit's base library
    TempFolder m_folder;
    wxString m_dir;
    wxString m_toolkitCatalogs;  // empty unless a case installs the toolkit's catalogs
};

const PackEntry kEsMessages{"es_ES/messages.mo", Entry::File};
const PackEntry kEsWxstd{"es_ES/wxstd.mo", Entry::File};
const char* const kToolkitEs = "es/LC_MESSAGES/wxstd-3.2.mo";

const ListCase kListCases[] = {
    {"NoLangFolder", {}, {}},
    {"EmptyLangFolder", {{"", Entry::Folder}}, {}},
    {"MessagesOnly", {kEsMessages}, {}},
    {"WxstdOnly", {kEsWxstd}, {}},
    {"CompleteEsES", {kEsMessages, kEsWxstd}, {wxLANGUAGE_SPANISH_SPAIN}},
    {"CompleteEs", {{"es/messages.mo", Entry::File}, {"es/wxstd.mo", Entry::File}},
     {wxLANGUAGE_SPANISH}},
    // "en" is English's own canonical name in the toolkit's table: listing it would show
    // English twice.
    {"CompleteEnNeverListed", {{"en/messages.mo", Entry::File}, {"en/wxstd.mo", Entry::File}},
     {}},
    {"CompleteEnGB", {{"en_GB/messages.mo", Entry::File}, {"en_GB/wxstd.mo", Entry::File}},
     {wxLANGUAGE_ENGLISH_UK}},
    {"MessagesIsFolder", {{"es_ES/messages.mo", Entry::Folder}, kEsWxstd}, {}},
    {"WxstdIsFolder", {kEsMessages, {"es_ES/wxstd.mo", Entry::Folder}}, {}},
    // Folder names are matched exactly: the toolkit would not find catalogs there either.
    {"WrongCaseFolder", {{"es_es/messages.mo", Entry::File}, {"es_es/wxstd.mo", Entry::File}},
     {}},
    // Listed in the toolkit's order, not the folders' or the names'.
    {"SeveralPacksInTableOrder",
     {kEsWxstd, {"de_DE/wxstd.mo", Entry::File}, {"es/messages.mo", Entry::File},
      {"es/wxstd.mo", Entry::File}, kEsMessages, {"de_DE/messages.mo", Entry::File},
      {"fr_FR/messages.mo", Entry::File}},
     {wxLANGUAGE_GERMAN_GERMANY, wxLANGUAGE_SPANISH, wxLANGUAGE_SPANISH_SPAIN}},
    // The toolkit's installed catalog stands in for the pack's own wxstd.mo (an installed pack
    // ships messages.mo alone), for the language and, as the toolkit falls back, its regions.
    {"MessagesWithToolkitCatalog", {{"es/messages.mo", Entry::File}}, {wxLANGUAGE_SPANISH},
     {kToolkitEs}},
    {"RegionWithToolkitCatalogOfLanguage", {kEsMessages}, {wxLANGUAGE_SPANISH_SPAIN},
     {kToolkitEs}},
    {"ToolkitCatalogOutsideLcMessages", {{"es/messages.mo", Entry::File}}, {wxLANGUAGE_SPANISH},
     {"es/wxstd-3.2.mo"}},
    {"ToolkitCatalogOfAnotherLanguage", {{"es/messages.mo", Entry::File}}, {},
     {"de/LC_MESSAGES/wxstd-3.2.mo"}},
    // Another series' catalog is not the one the toolkit loads.
    {"ToolkitCatalogOfAnotherSeries", {{"es/messages.mo", Entry::File}}, {},
     {"es/LC_MESSAGES/wxstd-3.0.mo"}},
    {"ToolkitCatalogWithoutMessages", {{"es", Entry::Folder}}, {}, {kToolkitEs}},
};

TEST_P(LanguageListTest, ListsCompletePacksThenEnglish)
{
    const ListCase& c = GetParam();
    for (const PackEntry& entry : c.entries)
        ASSERT_NO_FATAL_FAILURE(Create(entry));
    for (const char* catalog : c.toolkitCatalogs)
        ASSERT_NO_FATAL_FAILURE(CreateFile(m_toolkitCatalogs + "/" + catalog));

    wxArrayString names;
    wxArrayInt ids;
    ListLanguages(m_dir, names, ids, m_toolkitCatalogs);

    std::vector<int> expectedIds = c.expectedIds;
    expectedIds.push_back(wxLANGUAGE_ENGLISH);
    ASSERT_EQ(ids.size(), expectedIds.size());
    ASSERT_EQ(names.size(), expectedIds.size());
    for (size_t i = 0; i + 1 < expectedIds.size(); ++i)
    {
        EXPECT_EQ(ids[i], expectedIds[i]) << "entry " << i;
        EXPECT_EQ(names[i], Describe(expectedIds[i])) << "entry " << i;
    }
    EXPECT_EQ(ids.back(), wxLANGUAGE_ENGLISH);
    EXPECT_EQ(names.back(), "English");
}

INSTANTIATE_TEST_SUITE_P(PackFolders, LanguageListTest, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info)
                         { return std::string(info.param.name); });

TEST_F(LanguageListTest, AppendsWithoutClearing)
{
    Create(kEsMessages);
    Create(kEsWxstd);
    wxArrayString names;
    wxArrayInt ids;
    names.Add("kept");
    ids.Add(-1);

    ListLanguages(m_dir, names, ids, m_toolkitCatalogs);

    ASSERT_EQ(ids.size(), 3u);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "kept");
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(ids[1], wxLANGUAGE_SPANISH_SPAIN);
    EXPECT_EQ(names[2], "English");
}

TEST_F(LanguageListTest, CompletePackNeedsBothCatalogs)
{
    Create(kEsMessages);
    EXPECT_FALSE(HasLanguageCatalogs(m_dir, "es_ES", m_toolkitCatalogs));
    Create(kEsWxstd);
    EXPECT_TRUE(HasLanguageCatalogs(m_dir, "es_ES", m_toolkitCatalogs));
    EXPECT_FALSE(HasLanguageCatalogs(m_dir, "es", m_toolkitCatalogs));
    EXPECT_FALSE(HasLanguageCatalogs(m_dir + "/Lang", "es_ES", m_toolkitCatalogs));
}

// The installed program's packs hold messages.mo alone: the toolkit's catalog is the one
// Debian's wx3.2-i18n installs where the toolkit looks for it, which the program must find.
TEST_F(LanguageListTest, ToolkitCatalogFolderIsWhereTheToolkitFindsItsSpanish)
{
    EXPECT_EQ(ToolkitCatalogFolder(), "/usr/share/locale");
    EXPECT_TRUE(HasToolkitCatalog(ToolkitCatalogFolder(), "es"))
        << "the toolkit's Spanish catalog is missing: install wx3.2-i18n";

    wxTranslations translations;
    translations.SetLanguage("es");
    ASSERT_TRUE(translations.AddStdCatalog()) << "the toolkit did not find its own catalog";
    const wxString* cancel = translations.GetTranslatedString("Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(*cancel, "Cancelar");
}
}
