#include "languages/LanguageSetup.h"

#include <wx/translation.h>

#include "languages/CatalogCheck.h"
#include "platform/InstalledLocales.h"

namespace
{
int PutInForce(wxLocale& locale, int language, bool withMessages, const LocaleStore& store)
{
    // The system's own language (wxLANGUAGE_DEFAULT) is the C library's to find.
    const wxLanguageInfo* info =
        language == wxLANGUAGE_DEFAULT ? nullptr : wxLocale::GetLanguageInfo(language);
    const std::string code = info ? info->CanonicalName.BeforeFirst('_').ToStdString() : "";
    if (!code.empty() && !MayHaveLocaleOf(code, store))
    {
        // The toolkit would try every region and spelling of the language before failing
        // (about a thousand names for English, a sixth of the start); a failed attempt leaves
        // the C locale as it was and only the translations set up, which is what is done here.
        wxTranslations* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage(info->GetCanonicalWithRegion());
        translations->AddStdCatalog();
        if (withMessages)
            translations->AddCatalog("messages");
        return language;
    }
    locale.Init(language, wxLOCALE_LOAD_DEFAULT);
    if (withMessages)
        locale.AddCatalog("messages");
    return locale.GetLanguage();
}
}

int SetUpLanguage(wxLocale& locale, const std::optional<long>& stored, const wxString& dir,
                  const LocaleStore& store)
{
    if (!stored)
        return PutInForce(locale, wxLANGUAGE_ENGLISH, false, store);

    // "Unknown" is the one identifier the toolkit refuses with an assertion rather than a failed
    // Init; like any identifier outside its table, it leaves the program untranslated. So does a
    // pack whose catalogs the toolkit could not parse safely.
    const long language = *stored;
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(static_cast<int>(language));
    if (language == wxLANGUAGE_UNKNOWN || (info && !IsLanguagePackSafe(dir, info->CanonicalName)))
        return wxLANGUAGE_UNKNOWN;
    return PutInForce(locale, static_cast<int>(language), true, store);
}
