// The language list: which pack folders under {dir}/Lang make a language appear, in which order,
// with which identifier. Runs on a real temporary folder and the toolkit's own language table.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/intl.h>

#include "languages/LanguageList.h"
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
    }

    void Create(const PackEntry& entry)
    {
        const wxString path = m_dir + "/Lang/" + entry.path;
        if (entry.kind == Entry::Folder)
        {
            ASSERT_TRUE(wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL)) << path;
            return;
        }
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL));
        wxFFile file(path, "w");
        ASSERT_TRUE(file.IsOpened()) << path;
    }

    wxInitializer m_toolkit;  // the language table needs the toolkit's base library
    TempFolder m_folder;
    wxString m_dir;
};

const PackEntry kEsMessages{"es_ES/messages.mo", Entry::File};
const PackEntry kEsWxstd{"es_ES/wxstd.mo", Entry::File};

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
};

TEST_P(LanguageListTest, ListsCompletePacksThenEnglish)
{
    const ListCase& c = GetParam();
    for (const PackEntry& entry : c.entries)
        ASSERT_NO_FATAL_FAILURE(Create(entry));

    wxArrayString names;
    wxArrayInt ids;
    ListLanguages(m_dir, names, ids);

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

    ListLanguages(m_dir, names, ids);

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
    EXPECT_FALSE(HasLanguageCatalogs(m_dir, "es_ES"));
    Create(kEsWxstd);
    EXPECT_TRUE(HasLanguageCatalogs(m_dir, "es_ES"));
    EXPECT_FALSE(HasLanguageCatalogs(m_dir, "es"));
    EXPECT_FALSE(HasLanguageCatalogs(m_dir + "/Lang", "es_ES"));
}
}
