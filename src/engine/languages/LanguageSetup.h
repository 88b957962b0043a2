#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/string.h>

// Answers whether the system has a locale of a name; IsLocaleInstalled asks the C library.
using LocaleProbe = std::function<bool(const std::string& name)>;

// The locale names the toolkit tries first for a language: its canonical name with the region
// ("es_ES" for "es"), in UTF-8 and as it is ("es_ES.UTF-8", "es_ES.utf8", "es_ES"), a modifier
// kept last ("sr_RS.UTF-8@latin").
std::vector<std::string> LocaleNamesOf(const wxLanguageInfo& info);

// Puts this run's language in force: the chosen one (with the program's catalog "messages"), or
// English when none is chosen. The C library's locale is set through the toolkit's locale object
// when the probe finds one of the language's LocaleNamesOf; the toolkit's catalog, and the
// program's for a choice, are loaded from {dir}/Lang in any case. Returns the language in force,
// wxLANGUAGE_UNKNOWN when the choice cannot be taken up (not in the toolkit's table, or its pack
// is unsafe to parse): the program then runs untranslated.
int SetUpLanguage(wxLocale& locale, const std::optional<long>& chosen, const wxString& dir,
                  const LocaleProbe& isLocaleInstalled);
