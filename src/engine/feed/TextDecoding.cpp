#include "engine/feed/TextDecoding.h"

#include "engine/encoder/TextBytes.h"

namespace
{
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
}

std::optional<wxString> DecodeUtf8(const std::string& bytes)
{
    // Decoded here rather than by the toolkit's converter: that one stops at a 0x00 byte and
    // accepts some forms this file must not (the encoder would get other characters).
    wxString text;
    text.reserve(bytes.size());
    const size_t size = bytes.size();
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length;
        wxUint32 code;
        wxUint32 lowest;
        if (lead < 0x80)
        {
            length = 1, code = lead, lowest = 0;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2, code = lead & 0x1F, lowest = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3, code = lead & 0x0F, lowest = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4, code = lead & 0x07, lowest = 0x10000;
        }
        else
        {
            return std::nullopt;  // a continuation byte without a lead, or 0xF8-0xFF
        }
        if (size - i < length)
            return std::nullopt;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(next))
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        text.append(1, wxUniChar(code));
        i += length;
    }
    return text;
}

wxString DecodeNowPlayingLine(const std::string& bytes)
{
    std::optional<wxString> text = DecodeUtf8(bytes);
    if (!text)
        return FromFileBytes(bytes);
    if (!text->empty() && (*text)[0] == 0xFEFF)
        text->erase(0, 1);
    return *text;
}

void CutAtWholeUtf8Character(std::string& bytes)
{
    std::size_t start = bytes.size();
    std::size_t continuations = 0;
    while (start > 0 && continuations < 3 &&
           IsContinuation(static_cast<unsigned char>(bytes[start - 1])))
    {
        --start;
        ++continuations;
    }
    if (start == 0)
        return;
    const unsigned char lead = static_cast<unsigned char>(bytes[start - 1]);
    std::size_t length = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    if (length == 0 || continuations + 1 >= length)
        return;  // no lead byte, or a whole character
    const std::string whole = bytes.substr(0, start - 1);
    if (DecodeUtf8(whole))
        bytes = whole;
}

void BlankControlCharacters(wxString& text)
{
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar::value_type c = wxUniChar(*it).GetValue();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            *it = ' ';
    }
}
