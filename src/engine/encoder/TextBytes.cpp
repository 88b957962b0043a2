#include "engine/encoder/TextBytes.h"

std::string ToEncoderBytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 code = static_cast<wxUint32>((*it).GetValue());
        bytes.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
    }
    return bytes;
}

wxString FromFileBytes(const std::string& bytes)
{
    // Built character by character: a converter would stop at the first 0x00 byte, and a
    // plain char would be read in the locale's encoding rather than as ISO-8859-1.
    wxString text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.append(1, wxUniChar(static_cast<wchar_t>(static_cast<unsigned char>(byte))));
    return text;
}

wxString BlankPcsFrameBytes(const wxString& text)
{
    wxString result(text);
    for (wxString::iterator it = result.begin(); it != result.end(); ++it)
    {
        const wxUniChar ch = *it;
        if (ch == 0x00 || ch == 0x01 || ch == 0x02)
            *it = ' ';
    }
    return result;
}

wxString BlankPiraLineBreaks(const wxString& text)
{
    wxString result(text);
    for (wxString::iterator it = result.begin(); it != result.end(); ++it)
    {
        const wxUniChar ch = *it;
        if (ch == '\r' || ch == '\n')
            *it = ' ';
    }
    return result;
}
