#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

// Where the toolkit's own catalogs are installed, each as {language}/LC_MESSAGES/wxstd-3.2.mo:
// share/locale under the prefix the toolkit was built for, one of the folders it searches
// itself (Debian's wx3.2-i18n fills /usr/share/locale).
wxString ToolkitCatalogFolder();

// True when toolkitCatalogs holds the toolkit's catalog for the language: under its canonical
// name or, as the toolkit falls back to it, under the language without its region ("es" for
// "es_ES").
bool HasToolkitCatalog(const wxString& toolkitCatalogs, const wxString& canonical);

// A language pack is complete when {dir}/Lang/{canonical} holds messages.mo (the program's
// catalog) and the toolkit's catalog for the language is there too: as wxstd.mo in the pack,
// or installed with the toolkit in toolkitCatalogs.
bool HasLanguageCatalogs(const wxString& dir, const wxString& canonical,
                         const wxString& toolkitCatalogs = ToolkitCatalogFolder());

// Appends every language with a complete pack under {dir}/Lang, in the toolkit's order, then
// English, which is always there. The arrays are not cleared first.
void ListLanguages(const wxString& dir, wxArrayString& names, wxArrayInt& ids,
                   const wxString& toolkitCatalogs = ToolkitCatalogFolder());
