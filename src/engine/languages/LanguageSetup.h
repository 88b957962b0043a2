#pragma once

#include <optional>

#include <wx/intl.h>
#include <wx/string.h>

struct LocaleStore;

// Puts this run's language in force: the stored choice (with the program's catalog "messages"),
// or English when none is stored. The C library's locale is set through the toolkit's locale
// object when the system may have one for the language; the toolkit's catalog, and the
// program's for a stored choice, are loaded from {dir}/Lang in any case. Returns the language in
// force, wxLANGUAGE_UNKNOWN when the choice cannot be taken up (not in the toolkit's table, or
// its pack is unsafe to parse): the program then runs untranslated.
int SetUpLanguage(wxLocale& locale, const std::optional<long>& stored, const wxString& dir,
                  const LocaleStore& store);
