// The language a start puts in force. Where the system has no locale for it, the toolkit's
// search is skipped: the end must be what that search, failing, would have left (the C locale
// untouched, the catalogs loaded). Where the system has one, the toolkit sets it as before.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <locale.h>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "engine/languages/LanguageSetup.h"
#include "engine/platform/InstalledLocales.h"
#include "support/BuildDir.h"
#include "support/TempFolder.h"

namespace
{
// What a start leaves behind that the program and the toolkit go by.
struct LanguageState
{
    std::string cLocale;
    bool translated = false;
    bool messagesLoaded = false;
    std::string connect;  // the program's catalog
    std::string cancel;   // the toolkit's catalog

    bool operator==(const LanguageState& other) const
    {
        return cLocale == other.cLocale && translated == other.translated &&
               messagesLoaded == other.messagesLoaded && connect == other.connect &&
               cancel == other.cancel;
    }
};

void PrintTo(const LanguageState& state, std::ostream* out)
{
    *out << "C locale " << state.cLocale << (state.translated ? ", translations" : "")
         << (state.messagesLoaded ? ", messages" : "") << ", \"" << state.connect << "\", \""
         << state.cancel << "\"";
}

LanguageState ObserveLanguageState()
{
    LanguageState state;
    state.cLocale = std::setlocale(LC_ALL, nullptr);
    const wxTranslations* translations = wxTranslations::Get();
    state.translated = translations != nullptr;
    state.messagesLoaded = translations && translations->IsLoaded("messages");
    state.connect = wxGetTranslation("Connect").utf8_string();
    state.cancel = wxGetTranslation("Cancel").utf8_string();
    return state;
}

class LanguageSetupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_initializer.IsOk());
        ASSERT_TRUE(m_empty.IsOk());
        m_dir = TestBuildDir();
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_dir + "/Lang");
        m_before = std::setlocale(LC_ALL, nullptr);
    }

    void TearDown() override
    {
        wxTranslations::Set(nullptr);
        std::setlocale(LC_ALL, m_before.c_str());
    }

    wxInitializer m_initializer;
    wxLogNull m_quiet;  // a locale the system lacks is a warning of the toolkit's
    TempFolder m_empty;
    wxString m_dir;
    const LocaleProbe m_noLocales = [](const std::string&) { return false; };
    std::string m_before;
};

TEST_F(LanguageSetupTest, WithoutTheLocaleOnlyTheTranslationsAreSetUp)
{
    const struct
    {
        std::optional<long> stored;
        int inForce;
        const char* connect;
        const char* cancel;
        bool messagesLoaded;
    } cases[] = {
        {std::nullopt, wxLANGUAGE_ENGLISH, "Connect", "Cancel", false},
        {long{wxLANGUAGE_SPANISH}, wxLANGUAGE_SPANISH, "Conectar", "Cancelar", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inForce);
        wxLocale locale;
        EXPECT_EQ(c.inForce, SetUpLanguage(locale, c.stored, m_dir, m_noLocales));
        EXPECT_EQ(wxLANGUAGE_UNKNOWN, locale.GetLanguage()) << "the toolkit searched anyway";
        const LanguageState state = ObserveLanguageState();
        EXPECT_EQ(m_before, state.cLocale);
        EXPECT_TRUE(state.translated);
        EXPECT_EQ(c.messagesLoaded, state.messagesLoaded);
        EXPECT_EQ(c.connect, state.connect);
        EXPECT_EQ(c.cancel, state.cancel);
        wxTranslations::Set(nullptr);
    }
}

// On this machine, for a language it has no locale of: what the toolkit's own search leaves is
// what the skip leaves.
TEST_F(LanguageSetupTest, SkippingEndsWhereTheToolkitsFailedSearchEnds)
{
    bool compared = false;
    for (const int language : {int{wxLANGUAGE_ENGLISH}, int{wxLANGUAGE_SPANISH}})
    {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
        ASSERT_NE(nullptr, info);
        const std::vector<std::string> names = LocaleNamesOf(*info);
        if (std::any_of(names.begin(), names.end(), IsLocaleInstalled))
            continue;
        SCOPED_TRACE(info->CanonicalName.ToStdString());
        const bool english = language == wxLANGUAGE_ENGLISH;
        const std::optional<long> stored =
            english ? std::nullopt : std::optional<long>(language);

        LanguageState searched;
        {
            wxLocale locale;
            EXPECT_FALSE(locale.Init(language, wxLOCALE_LOAD_DEFAULT));
            if (!english)
                locale.AddCatalog("messages");
            EXPECT_EQ(language, locale.GetLanguage());
            searched = ObserveLanguageState();
        }
        wxLocale unused;
        EXPECT_EQ(language, SetUpLanguage(unused, stored, m_dir, IsLocaleInstalled));
        EXPECT_EQ(searched, ObserveLanguageState());
        wxTranslations::Set(nullptr);
        compared = true;
    }
    if (!compared)
        GTEST_SKIP() << "this machine has English and Spanish locales: nothing is skipped here";
}

// With the locale there, the toolkit is asked and sets it. The C library reads locales from
// LOCPATH's folders by name: the C library's own C.UTF-8 under Spanish's name stands in for a
// compiled Spanish locale.
TEST_F(LanguageSetupTest, WithTheLocaleTheToolkitSetsIt)
{
    const std::filesystem::path cUtf8 = "/usr/lib/locale/C.utf8";
    ASSERT_TRUE(std::filesystem::is_directory(cUtf8)) << "the C library ships " << cUtf8;
    const std::string folder = m_empty / "locales";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink(cUtf8, folder + "/es_ES.UTF-8");

    ASSERT_EQ(0, setenv("LOCPATH", folder.c_str(), 1));
    wxLocale locale;
    const int inForce = SetUpLanguage(locale, long{wxLANGUAGE_SPANISH}, m_dir, IsLocaleInstalled);
    unsetenv("LOCPATH");
    EXPECT_EQ(wxLANGUAGE_SPANISH, inForce);
    EXPECT_EQ(wxLANGUAGE_SPANISH, locale.GetLanguage());
    const LanguageState state = ObserveLanguageState();
    EXPECT_EQ(0u, state.cLocale.rfind("es_ES", 0)) << state.cLocale;
    EXPECT_EQ("Conectar", state.connect);
    EXPECT_TRUE(state.messagesLoaded);
}

// The system is asked only for the names the toolkit tries first; any one of them is enough.
TEST_F(LanguageSetupTest, AsksForTheNamesTheToolkitTriesFirst)
{
    const struct
    {
        int language;
        std::vector<std::string> names;
    } cases[] = {
        // A bare language code goes with the region the toolkit's table gives it.
        {wxLANGUAGE_SPANISH, {"es_ES.UTF-8", "es_ES.utf8", "es_ES"}},
        {wxLANGUAGE_ENGLISH, {"en_GB.UTF-8", "en_GB.utf8", "en_GB"}},
        {wxLANGUAGE_SPANISH_MEXICAN, {"es_MX.UTF-8", "es_MX.utf8", "es_MX"}},
        // A modifier follows the character set; the toolkit has no region for this one.
        {wxLANGUAGE_SERBIAN_LATIN, {"sr.UTF-8@latin", "sr.utf8@latin", "sr@latin"}},
    };
    for (const auto& c : cases)
    {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(c.language);
        ASSERT_NE(nullptr, info);
        SCOPED_TRACE(info->CanonicalName.ToStdString());
        EXPECT_EQ(c.names, LocaleNamesOf(*info));
    }

    // The last name alone puts the toolkit to work.
    std::vector<std::string> asked;
    const LocaleProbe onlyPlainName = [&asked](const std::string& name) {
        asked.push_back(name);
        return name == "es_ES";
    };
    wxLocale locale;
    SetUpLanguage(locale, long{wxLANGUAGE_SPANISH}, m_dir, onlyPlainName);
    EXPECT_EQ(cases[0].names, asked);
    EXPECT_EQ(wxLANGUAGE_SPANISH, locale.GetLanguage()) << "the toolkit was not asked";
}

// A choice that cannot be taken up leaves the program untranslated, with nothing set.
TEST_F(LanguageSetupTest, ChoicesThatCannotBeTakenUp)
{
    for (const long stored : {long{wxLANGUAGE_UNKNOWN}, 100000L, -5L})
    {
        SCOPED_TRACE(stored);
        wxLocale locale;
        EXPECT_EQ(wxLANGUAGE_UNKNOWN, SetUpLanguage(locale, stored, m_dir, m_noLocales));
        const LanguageState state = ObserveLanguageState();
        EXPECT_FALSE(state.translated);
        EXPECT_EQ("Connect", state.connect);
        EXPECT_EQ(m_before, state.cLocale);
    }
}
}
