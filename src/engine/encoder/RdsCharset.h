#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

// The character set the texts go out in. A receiver reads PS and RadioText through the RDS
// table (the basic G0 set of the RDS standard, EN 50067 / IEC 62106 Annex E); Latin1 sends
// ISO-8859-1 as the program always did, so accented letters only show right where an encoder
// translates them.
enum class TextCharset
{
    Latin1,  // "latin1", the default
    Rds,     // "rds"
};

// "latin1" or "rds"; nothing for any other name.
std::optional<TextCharset> CharsetFromName(const wxString& name);
const char* CharsetName(TextCharset charset);

// The character a code of the RDS table stands for; nothing for a code the table leaves
// unused (0x7F, 0xFF) or gives a control meaning (0x00-0x1F).
std::optional<wchar_t> RdsTableCharacter(unsigned char code);

// The RDS code of a character: its own code when the table has it, else the code of its base
// letter when the character is a Latin letter with marks (ą gives a, ț gives t), else "?".
// Controls below 0x20 keep their code, so the framing rules see them as in Latin1.
unsigned char ToRdsCode(wchar_t character);

// The text with each character replaced by the character whose value is its code on the wire:
// Latin1 leaves the text as it is (ToEncoderBytes then sends "?" above U+00FF), Rds gives each
// character its RDS code. One character stays one character, so paging and the framing rules
// apply to the result as they would to the text.
wxString ToWireCharacters(const wxString& text, TextCharset charset);
