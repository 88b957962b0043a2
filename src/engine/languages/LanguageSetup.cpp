#include "engine/languages/LanguageSetup.h"

#include <algorithm>

#include <wx/translation.h>

#include "engine/languages/CatalogCheck.h"

std::vector<std::string> LocaleNamesOf(const wxLanguageInfo& info)
{
    wxString modifier;
    const std::string name =
        info.GetCanonicalWithRegion().BeforeFirst('@', &modifier).ToStdString();
    const std::string suffix = modifier.empty() ? "" : "@" + modifier.ToStdString();
    return {name + ".UTF-8" + suffix, name + ".utf8" + suffix, name + suffix};
}

namespace
{
int PutInForce(wxLocale& locale, int language, bool withMessages,
               const LocaleProbe& isLocaleInstalled)
{
    // The system's own language (wxLANGUAGE_DEFAULT) is the C library's to find.
    const wxLanguageInfo* info =
        language == wxLANGUAGE_DEFAULT ? nullptr : wxLocale::GetLanguageInfo(language);
    const std::vector<std::string> names = info ? LocaleNamesOf(*info) : std::vector<std::string>();
    if (info && std::none_of(names.begin(), names.end(), isLocaleInstalled))
    {
        // Without the names it tries first, the toolkit would go on through every region and
        // spelling of the language before failing (about a thousand names for English, a sixth
        // of the start); a failed attempt leaves the C locale as it was and only the
        // translations set up, which is what is done here. A system with only another region of
        // the language (es_MX for Spanish) gets the translations alone too.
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

int SetUpLanguage(wxLocale& locale, const std::optional<long>& chosen, const wxString& dir,
                  const LocaleProbe& isLocaleInstalled)
{
    if (!chosen)
        return PutInForce(locale, wxLANGUAGE_ENGLISH, false, isLocaleInstalled);

    // "Unknown" is the one identifier the toolkit refuses with an assertion rather than a failed
    // Init; like any identifier outside its table, it leaves the program untranslated. So does a
    // pack whose catalogs the toolkit could not parse safely.
    const long language = *chosen;
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(static_cast<int>(language));
    if (language == wxLANGUAGE_UNKNOWN || (info && !IsLanguagePackSafe(dir, info->CanonicalName)))
        return wxLANGUAGE_UNKNOWN;
    return PutInForce(locale, static_cast<int>(language), true, isLocaleInstalled);
}
