#include "engine/encoder/RdsCharset.h"

#include "engine/encoder/RdsTableData.h"

#include <array>

namespace
{
// The base letter of each Latin letter with marks, from the characters' canonical
// decompositions, 16 characters a line; "-" where the character has no Latin base letter.
constexpr wchar_t kLatinFirst = 0x00C0;
constexpr char kLatinBases[] =
    "AAAAAA-CEEEEIIII"  // U+00C0
    "-NOOOOO--UUUUY--"  // U+00D0
    "aaaaaa-ceeeeiiii"  // U+00E0
    "-nooooo--uuuuy-y"  // U+00F0
    "AaAaAaCcCcCcCcDd"  // U+0100
    "--EeEeEeEeEeGgGg"  // U+0110
    "GgGgHh--IiIiIiIi"  // U+0120
    "I---JjKk-LlLlLl-"  // U+0130
    "---NnNnNn---OoOo"  // U+0140
    "Oo--RrRrRrSsSsSs"  // U+0150
    "SsTtTt--UuUuUuUu"  // U+0160
    "UuUuWwYyYZzZzZz-"  // U+0170
    "----------------"  // U+0180
    "----------------"  // U+0190
    "Oo-------------U"  // U+01A0
    "u---------------"  // U+01B0
    "-------------AaI"  // U+01C0
    "iOoUuUuUuUuUu-Aa"  // U+01D0
    "Aa----GgKkOoOo--"  // U+01E0
    "j---Gg--NnAa----"  // U+01F0
    "AaAaEeEeIiIiOoOo"  // U+0200
    "RrRrUuUuSsTt--Hh"  // U+0210
    "------AaEeOoOoOo"  // U+0220
    "OoYy------------"  // U+0230
    "----------------";  // U+0240
constexpr wchar_t kAdditionalFirst = 0x1E00;
constexpr char kAdditionalBases[] =
    "AaBbBbBbCcDdDdDd"  // U+1E00
    "DdDdEeEeEeEeEeFf"  // U+1E10
    "GgHhHhHhHhHhIiIi"  // U+1E20
    "KkKkKkLlLlLlLlMm"  // U+1E30
    "MmMmNnNnNnNnOoOo"  // U+1E40
    "OoOoPpPpRrRrRrRr"  // U+1E50
    "SsSsSsSsSsTtTtTt"  // U+1E60
    "TtUuUuUuUuUuVvVv"  // U+1E70
    "WwWwWwWwWwXxXxYy"  // U+1E80
    "ZzZzZzhtwy------"  // U+1E90
    "AaAaAaAaAaAaAaAa"  // U+1EA0
    "AaAaAaAaEeEeEeEe"  // U+1EB0
    "EeEeEeEeIiIiOoOo"  // U+1EC0
    "OoOoOoOoOoOoOoOo"  // U+1ED0
    "OoOoUuUuUuUuUuUu"  // U+1EE0
    "UuYyYyYyYy------";  // U+1EF0

template <std::size_t N>
char BaseLetterIn(const char (&bases)[N], wchar_t first, wchar_t character)
{
    if (character < first || static_cast<std::size_t>(character - first) >= N - 1)
        return '-';
    return bases[character - first];
}

char BaseLetter(wchar_t character)
{
    const char latin = BaseLetterIn(kLatinBases, kLatinFirst, character);
    return latin != '-' ? latin : BaseLetterIn(kAdditionalBases, kAdditionalFirst, character);
}

std::optional<unsigned char> FindRdsCode(wchar_t character)
{
    if (character == 0)
        return std::nullopt;
    for (std::size_t code = 0x20; code < g_rdsTableCodePoints.size(); ++code)
        if (g_rdsTableCodePoints[code] == static_cast<char32_t>(character))
            return static_cast<unsigned char>(code);
    return std::nullopt;
}

// Built once: the program's whole character range below U+2200 as a direct lookup.
struct RdsEncodeTable
{
    std::array<unsigned char, 0x2200> codes{};

    RdsEncodeTable()
    {
        for (wchar_t ch = 0; ch < static_cast<wchar_t>(codes.size()); ++ch)
            codes[ch] = Encode(ch);
    }

    static unsigned char Encode(wchar_t ch)
    {
        if (ch < 0x20)
            return static_cast<unsigned char>(ch);
        if (const std::optional<unsigned char> code = FindRdsCode(ch))
            return *code;
        const char base = BaseLetter(ch);
        if (base != '-')
            if (const std::optional<unsigned char> code = FindRdsCode(base))
                return *code;
        return '?';
    }
};
}

std::optional<TextCharset> CharsetFromName(const wxString& name)
{
    if (name == "latin1")
        return TextCharset::Latin1;
    if (name == "rds")
        return TextCharset::Rds;
    return std::nullopt;
}

const char* CharsetName(TextCharset charset)
{
    return charset == TextCharset::Rds ? "rds" : "latin1";
}

std::optional<wchar_t> RdsTableCharacter(unsigned char code)
{
    if (g_rdsTableCodePoints[code] == 0)
        return std::nullopt;
    return static_cast<wchar_t>(g_rdsTableCodePoints[code]);
}

unsigned char ToRdsCode(wchar_t character)
{
    static const RdsEncodeTable s_table;
    if (character >= 0 && character < static_cast<wchar_t>(s_table.codes.size()))
        return s_table.codes[character];
    return '?';
}

wxString ToWireCharacters(const wxString& text, TextCharset charset)
{
    if (charset == TextCharset::Latin1)
        return text;
    wxString wire;
    wire.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const unsigned char code = ToRdsCode(static_cast<wchar_t>((*it).GetValue()));
        wire.append(1, wxUniChar(static_cast<wchar_t>(code)));
    }
    return wire;
}
