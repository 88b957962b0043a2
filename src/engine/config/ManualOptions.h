#pragma once

#include <string>
#include <vector>

#include "engine/config/CommandOption.h"

// The OPTIONS entries of a manual page in roff (man macros), one tagged paragraph per option in
// the table's order: the tag in bold with the value's name in italics, written "--name=VALUE"
// or "--name VALUE" after valueSeparator, and the help text as a sentence. Everything taken
// from the table is escaped, so a dash stays a dash and no line of it reads as a request.
std::string FormatManualOptions(const std::vector<CommandOption>& options, char valueSeparator);

// Text as roff prints it: a backslash is its escape character, "-" would be a hyphen (shown
// as a different character in UTF-8 and not found by a search for the option), and a line
// that starts with "." or "'" would be a request.
std::string EscapeRoff(const std::string& text);
