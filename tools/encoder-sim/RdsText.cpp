#include "RdsText.h"

#include "engine/encoder/RdsTableData.h"

#include <cstdio>

namespace
{
const char* const s_rdsTableHint = " (RDS character table)";

void AppendUtf8(char32_t point, std::string& text)
{
    if (point < 0x80)
        text += static_cast<char>(point);
    else if (point < 0x800)
    {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    else // the table holds nothing beyond the Basic Multilingual Plane
    {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool ShowsUnlikeAscii(unsigned char code)
{
    return code > 0x7F || (code >= 0x20 && code < 0x7F && g_rdsTableCodePoints[code] != code);
}
} // namespace

std::string RdsTextToUtf8(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes)
    {
        const auto code = static_cast<unsigned char>(c);
        const char32_t point = g_rdsTableCodePoints[code];
        if (point == U'\\' || point == U'"')
            text += '\\';
        if (point != 0)
            AppendUtf8(point, text);
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", code);
            text += hex;
        }
    }
    return text;
}

std::string QuoteRdsText(const std::string& bytes)
{
    std::string quoted = '"' + RdsTextToUtf8(bytes) + '"';
    for (const char c : bytes)
        if (ShowsUnlikeAscii(static_cast<unsigned char>(c)))
            return quoted + s_rdsTableHint;
    return quoted;
}
