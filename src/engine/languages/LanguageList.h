#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

// A language pack is complete when {dir}/Lang/{canonical} holds both messages.mo (the
// program's catalog) and wxstd.mo (the toolkit's).
bool HasLanguageCatalogs(const wxString& dir, const wxString& canonical);

// Appends every language with a complete pack under {dir}/Lang, in the toolkit's order, then
// English, which is always there. The arrays are not cleared first.
void ListLanguages(const wxString& dir, wxArrayString& names, wxArrayInt& ids);
