#pragma once

#include <optional>
#include <string>

#include <wx/dynarray.h>
#include <wx/string.h>

// The variables that name the system's language for messages, in the C library's order of
// precedence: the first that is set and not empty counts.
struct LanguageEnvironment
{
    std::string lcAll;
    std::string lcMessages;
    std::string lang;

    static LanguageEnvironment OfThisProcess();
};

// The language a start chooses: a stored choice always; without one, the system's language when
// one of the installed packs (toolkit identifiers, as the Language menu lists them) is for it,
// the exact region first, then the language alone ("es_MX.UTF-8" takes an "es" pack); else
// none, which is English. "C" and "POSIX" are English.
std::optional<long> ChooseStartLanguage(const std::optional<long>& stored,
                                        const LanguageEnvironment& environment,
                                        const wxArrayInt& installed);

// The same with this process's environment and the packs under {dir}/Lang.
std::optional<long> ChooseStartLanguage(const std::optional<long>& stored, const wxString& dir);
