#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

// Limits on a help book handed to the toolkit's viewer. It unpacks the contents (.hhc) and index
// (.hhk) whole into memory, sizing them by what the archive declares, and its HTML parser
// recurses once per level of nested elements: a contents file nested 32,000 deep overflowed the
// stack at the first Help, Contents, and one that unpacked to 300 MB took 5 GB.
constexpr std::size_t kMaxHelpBookEntries = 1024;
constexpr std::size_t kMaxHelpBookBytes = 16 * 1024 * 1024; // unpacked, all entries together
constexpr int kMaxHelpBookNesting = 64;

enum class HelpBookVerdict
{
    Sound,        // within the limits (it may still lack what makes it a book)
    Unreadable,   // missing, not a zip archive, or an entry that does not unpack
    TooManyFiles, // more than kMaxHelpBookEntries entries
    TooLarge,     // more than kMaxHelpBookBytes, declared or actually unpacked
    TooDeep,      // contents or index nested deeper than kMaxHelpBookNesting
};

// Unpacks the book at path once, in pieces, stopping as soon as a limit is passed; the contents
// and index it measures are the .hhc and .hhk entries and whatever a project file (.hhp) names
// as its "Contents file" or "Index file".
HelpBookVerdict CheckHelpBook(const wxString& path);

// The deepest the toolkit's HTML parser recurses over this markup, counted in two linear passes
// without recursion; -1 for markup whose nesting the count cannot follow (a NUL byte, a SCRIPT
// or STYLE element, a quoted attribute value holding '>'), which is to be treated as too deep.
// Tags pair as the toolkit pairs them: an end tag closes the latest unclosed start tag of its
// name, and what lies between counts one level deeper; an unclosed UL or OBJECT counts to the
// end, because the help reader descends into it all the same.
int MeasureMarkupNesting(const std::string& markup);
