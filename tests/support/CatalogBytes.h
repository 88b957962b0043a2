#pragma once

#include <string>

// A compiled catalog (.mo) in the machine's byte order: the header entry (msgid "") holding
// `header`, and one message.
std::string BuildCatalog(const std::string& header);

// A catalog header whose Plural-Forms is the given text.
std::string CatalogHeader(const std::string& pluralForms);

// A Plural-Forms text whose expression is nested `depth` parentheses deep.
std::string NestedPluralForms(int depth);
