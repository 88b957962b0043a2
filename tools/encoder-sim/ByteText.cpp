#include "ByteText.h"

#include <cstdio>

std::string EscapeBytes(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\' || byte == '"')
        {
            text += '\\';
            text += c;
        }
        else if (byte >= 0x20 && byte < 0x7F)
        {
            text += c;
        }
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        }
    }
    return text;
}

std::string QuoteBytes(const std::string& bytes)
{
    return '"' + EscapeBytes(bytes) + '"';
}

std::string FormatByte(unsigned char byte)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}
