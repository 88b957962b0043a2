#pragma once

#include <array>

#include <wx/string.h>

constexpr int kPsPageCount = 91;
constexpr int kPsPageLength = 8;

using PsPages = std::array<wxString, kPsPageCount>;

// The 91 eight-character PS pages of a PCS-Electronics send. Split mode packs whole words
// (cut at hyphens and white space; words over eight characters in pieces of eight), scroll mode
// makes page k the eight characters starting at k. Every page comes back padded to eight.
PsPages BuildPsPages(const wxString& ps, bool split);

// A page of nothing but white space; the encoder is told to show it for no time at all.
bool IsBlankPage(const wxString& page);
