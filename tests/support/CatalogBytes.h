#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One message of a catalog: its original (msgid) and its translation (msgstr).
using CatalogEntry = std::pair<std::string, std::string>;

// A compiled catalog (.mo) in the machine's byte order holding these entries in this order:
// the header, the original and translation tables of 8-byte entries (length, offset), then each
// string with its NUL.
std::string BuildCatalogOf(const std::vector<CatalogEntry>& entries);

// A compiled catalog: the header entry (msgid "") holding `header`, and one message.
std::string BuildCatalog(const std::string& header);

// The catalog with the 32-bit word at `offset` replaced, in the machine's byte order.
std::string WithWord(std::string catalog, size_t offset, uint32_t value);

// Offsets of the catalog header's words: the number of strings and the tables' offsets.
constexpr size_t kCatalogCountWord = 8;
constexpr size_t kCatalogOriginalsWord = 12;
constexpr size_t kCatalogTranslationsWord = 16;

// A catalog header whose Plural-Forms is the given text.
std::string CatalogHeader(const std::string& pluralForms);

// A Plural-Forms text whose expression is nested `depth` parentheses deep.
std::string NestedPluralForms(int depth);
