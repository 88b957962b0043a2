#include "engine/languages/LanguageList.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/version.h>

wxString ToolkitCatalogFolder()
{
    return wxString(wxGetInstallPrefix()) + "/share/locale";
}

bool HasToolkitCatalog(const wxString& toolkitCatalogs, const wxString& canonical)
{
    // The name the toolkit asks for first, carrying its release series.
    const wxString catalog = wxString::Format("wxstd-%d.%d.mo", wxMAJOR_VERSION, wxMINOR_VERSION);
    wxArrayString names{1, &canonical};
    if (canonical.Find('_') != wxNOT_FOUND)
        names.Add(canonical.BeforeFirst('_'));
    for (const wxString& name : names)
        for (const char* sub : {"/LC_MESSAGES/", "/"})
            if (wxFileExists(toolkitCatalogs + "/" + name + sub + catalog))
                return true;
    return false;
}

bool HasLanguageCatalogs(const wxString& dir, const wxString& canonical,
                         const wxString& toolkitCatalogs)
{
    const wxString pack = dir + "/Lang/" + canonical + "/";
    if (!wxFileExists(pack + "messages.mo"))
        return false;
    return wxFileExists(pack + "wxstd.mo") || HasToolkitCatalog(toolkitCatalogs, canonical);
}

namespace
{
// The complete packs under {dir}/Lang by folder name, English's own "en" left out: it always
// closes the list.
wxArrayString FindCompletePacks(const wxString& dir, const wxString& toolkitCatalogs)
{
    wxArrayString packs;
    wxDir lang;
    if (!wxDirExists(dir + "/Lang") || !lang.Open(dir + "/Lang"))
        return packs;
    wxString name;
    for (bool more = lang.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more;
         more = lang.GetNext(&name))
    {
        if (name != "en" && HasLanguageCatalogs(dir, name, toolkitCatalogs))
            packs.Add(name);
    }
    return packs;
}
}

void ListLanguages(const wxString& dir, wxArrayString& names, wxArrayInt& ids,
                   const wxString& toolkitCatalogs)
{
    // The folder is read once and each pack looked up by name: asking the toolkit's table for
    // every identifier in turn, and the disk for each one's pack, cost a noticeable share of the
    // start-up. Canonical names are unique in the table, so a folder names one language at most.
    std::vector<std::pair<int, wxString>> found;
    for (const wxString& pack : FindCompletePacks(dir, toolkitCatalogs))
    {
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(pack);
        // The lookup also accepts other spellings ("ES", "Spanish"); the folder must be the
        // canonical name itself, as the toolkit looks for catalogs there.
        if (info && info->CanonicalName == pack && info->Language > wxLANGUAGE_UNKNOWN &&
            info->Language < wxLANGUAGE_USER_DEFINED)
            found.emplace_back(info->Language, info->Description);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& language : found)
    {
        names.Add(language.second);
        ids.Add(language.first);
    }
    names.Add("English");
    ids.Add(wxLANGUAGE_ENGLISH);
}
