#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

// The characters of bytes that are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short); nothing otherwise.
std::optional<wxString> DecodeUtf8(const std::string& bytes);

// A line of the now-playing file as characters. Playout programs on this system write UTF-8,
// older ones a single-byte set: bytes that are valid UTF-8 are read as UTF-8, with a leading
// byte-order mark dropped (it marks the encoding, it is not text); any other bytes are read one
// for one as ISO-8859-1, so every byte survives. ASCII reads the same either way.
wxString DecodeNowPlayingLine(const std::string& bytes);
