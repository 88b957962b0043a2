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

// For a line that was cut short: drops the last character when the cut fell inside it and the
// bytes before are UTF-8, so the line still reads as UTF-8 rather than as ISO-8859-1 whole.
// Bytes that are not UTF-8 stay as they are: there every byte is a whole character.
void CutAtWholeUtf8Character(std::string& bytes);

// Replaces the control characters U+0000-U+001F, U+007F and U+0080-U+009F with spaces: they are
// no text, and an encoder or a log reader takes them as commands (U+009B opens a terminal's
// control sequence as ESC [ does).
void BlankControlCharacters(wxString& text);
