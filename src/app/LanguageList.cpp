#include "app/LanguageList.h"

#include <wx/filefn.h>
#include <wx/intl.h>

bool HasLanguageCatalogs(const wxString& dir, const wxString& canonical)
{
    const wxString pack = dir + "/Lang/" + canonical + "/";
    if (!wxFileExists(pack + "messages.mo"))
        return false;
    return wxFileExists(pack + "wxstd.mo");
}

void ListLanguages(const wxString& dir, wxArrayString& names, wxArrayInt& ids)
{
    for (int language = wxLANGUAGE_UNKNOWN + 1; language < wxLANGUAGE_USER_DEFINED; ++language)
    {
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
        if (!info)
            continue;
        // "en" is English's own entry, which always closes the list.
        if (info->CanonicalName == "en")
            continue;
        if (!HasLanguageCatalogs(dir, info->CanonicalName))
            continue;
        names.Add(info->Description);
        ids.Add(language);
    }
    names.Add("English");
    ids.Add(wxLANGUAGE_ENGLISH);
}
