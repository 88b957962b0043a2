#pragma once

#include <wx/string.h>

// Limits on a catalog handed to the toolkit: its plural-forms parser recurses once per nesting
// level, so a deeply nested expression overflows the stack at every start.
constexpr long kMaxCatalogBytes = 4L * 1024 * 1024;
constexpr size_t kMaxPluralFormsChars = 200;
constexpr int kMaxPluralFormsNesting = 10;

// True when the compiled catalog (.mo) at path is safe to load: a readable file of at most
// kMaxCatalogBytes whose header entry's Plural-Forms, if any, keeps within the limits above.
// A file that is not a catalog at all is refused too.
bool IsCatalogSafe(const wxString& path);

// True when every catalog of the pack for this language under {dir}/Lang is safe; a missing
// catalog is no danger (the pack then just does not load).
bool IsLanguagePackSafe(const wxString& dir, const wxString& canonical);
