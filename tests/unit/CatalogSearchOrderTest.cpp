// The check must read every catalog the toolkit's own loader would open for a language: a
// marker catalog in each folder the toolkit might search names its own path as the translation
// of "Save"; the toolkit loads one, which must be among the check's; removing it and loading
// again walks the toolkit's whole search order.
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "engine/languages/CatalogCheck.h"
#include "support/CatalogBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
// The C library's character-set category set to UTF-8 for one test, as on a desktop, so the
// toolkit tries the {lang}.UTF-8 folders first; restored afterwards.
class Utf8Characters
{
public:
    Utf8Characters() : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        m_ok = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    ~Utf8Characters() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    bool IsOk() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok;
};

TEST(CatalogSearchOrderTest, TheCheckReadsEveryCatalogTheToolkitLoads)
{
    wxInitializer initializer;
    ASSERT_TRUE(initializer.IsOk());
    Utf8Characters utf8;
    ASSERT_TRUE(utf8.IsOk()) << "no C.UTF-8 locale";
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const wxString dir = wxString::FromUTF8(folder.Path().c_str());
    const wxLanguageInfo* spanish = wxLocale::GetLanguageInfo(wxLANGUAGE_SPANISH);
    ASSERT_NE(spanish, nullptr);

    const char* domains[] = {"messages", "wxstd", "wxstd-3.2"};
    for (const char* name : {"es", "es_ES", "es.UTF-8", "es_ES.UTF-8", "es_ES.utf8", "es.US-ASCII",
                             "es_ES@euro", "es_MX", "est", "ES"})
        for (const char* sub : {"", "/LC_MESSAGES"})
            for (const char* domain : domains)
            {
                const fs::path path =
                    fs::path(folder / "Lang") / (std::string(name) + sub) / (domain + std::string(".mo"));
                fs::create_directories(path.parent_path());
                std::ofstream(path, std::ios::binary)
                    << BuildCatalogOf({{"", CatalogHeader("nplurals=2; plural=(n != 1);")},
                                       {"Save", path.string()}});
            }
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir + "/Lang");
    // The program checks the language's canonical name and hands the toolkit that name with
    // its region; either may reach the toolkit through wxLocale.
    const wxArrayString checked = ListPackCatalogs(dir, spanish->CanonicalName);

    int loaded = 0;
    for (const wxString& language : {spanish->CanonicalName, spanish->GetCanonicalWithRegion()})
        for (const char* domain : domains)
            for (;;)
            {
                wxTranslations translations;
                translations.SetLanguage(language);
                translations.AddCatalog(domain);
                const wxString* found = translations.GetTranslatedString("Save", domain);
                if (!found || !found->StartsWith(dir))
                    break;  // none left, or the system's own catalog
                EXPECT_NE(checked.Index(*found), wxNOT_FOUND)
                    << "the toolkit loads " << *found << " for " << language
                    << ", which the check never reads";
                ASSERT_TRUE(fs::remove(found->ToStdString())) << *found;
                ++loaded;
            }
    EXPECT_GE(loaded, 8) << "the toolkit loaded too few of the markers to show its order";
}
}
