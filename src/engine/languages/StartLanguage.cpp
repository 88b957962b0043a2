#include "engine/languages/StartLanguage.h"

#include <cstdlib>

#include <wx/arrstr.h>
#include <wx/intl.h>

#include "engine/languages/LanguageList.h"

namespace
{
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The pack whose folder, the language's canonical name, is this one.
std::optional<long> FindPack(const wxArrayInt& installed, const std::string& canonical)
{
    for (const int language : installed)
    {
        // English needs no pack: it is what a start without a choice puts in force anyway.
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
        if (language != wxLANGUAGE_ENGLISH && info && info->CanonicalName == canonical)
            return language;
    }
    return std::nullopt;
}
}

LanguageEnvironment LanguageEnvironment::OfThisProcess()
{
    return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::optional<long> ChooseStartLanguage(const std::optional<long>& stored,
                                        const LanguageEnvironment& environment,
                                        const wxArrayInt& installed)
{
    if (stored)
        return stored;
    std::string name;
    for (const std::string* value :
         {&environment.lcAll, &environment.lcMessages, &environment.lang})
    {
        if (!value->empty())
        {
            name = *value;
            break;
        }
    }
    // language[_region][.charset][@modifier]
    const std::string withRegion = name.substr(0, name.find_first_of(".@"));
    const std::string language = withRegion.substr(0, withRegion.find('_'));
    if (language.empty() || language == "C" || language == "POSIX")
        return std::nullopt;
    if (const std::optional<long> exact = FindPack(installed, withRegion))
        return exact;
    return FindPack(installed, language);
}

std::optional<long> ChooseStartLanguage(const std::optional<long>& stored, const wxString& dir)
{
    if (stored)
        return stored;
    wxArrayString names;
    wxArrayInt installed;
    ListLanguages(dir, names, installed);
    return ChooseStartLanguage(stored, LanguageEnvironment::OfThisProcess(), installed);
}
