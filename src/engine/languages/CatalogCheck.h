#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Limits on a catalog handed to the toolkit. Its plural-forms parser recurses once per level of
// parentheses and of the chaining operators (?:, ||, &&), so a deeply nested expression overflows
// the stack at every start; and it reads numbers into an int without a bound, so an overlong one
// wraps to values whose remainder traps (INT_MIN % -1).
constexpr long kMaxCatalogBytes = 4L * 1024 * 1024;
constexpr size_t kMaxPluralFormsChars = 256;
constexpr int kMaxPluralFormsNesting = 16;
constexpr size_t kMaxPluralFormsDigits = 9;

// True when the compiled catalog (.mo) at path is safe for the toolkit's loader (wxWidgets 3.2,
// which trusts every offset in the file): a readable file of at most kMaxCatalogBytes with the
// .mo magic in either byte order; whose original and translation tables, and every string they
// point at with the NUL the loader reads after it, lie inside the file; whose entry 0 is the
// header the way the loader finds it (an original string starting with NUL: without one the
// toolkit has no plural rule and a plural look-up dereferences nothing); and whose Plural-Forms,
// if the loader would parse it, keeps within the limits above. Anything else is refused.
bool IsCatalogSafe(const wxString& path);

// The catalogs of {dir}/Lang that the toolkit may open for a language given by its canonical
// name ("es" or "es_ES"): every .mo file, directly or under LC_MESSAGES, in each folder of that
// language, whatever its region, character set or modifier ("es", "es_ES", "es_ES.UTF-8",
// "es.ISO-8859-1", ...). The toolkit tries {lang}.{system charset}, {lang}, then the bare
// language, for "wxstd-3.2", "wxstd" and "messages": this is a superset of those.
wxArrayString ListPackCatalogs(const wxString& dir, const wxString& canonical);

// True when every catalog ListPackCatalogs finds is safe; a missing pack is no danger (it then
// just does not load).
bool IsLanguagePackSafe(const wxString& dir, const wxString& canonical);
