#include "encoder/RdsCharset.h"

#include <array>

namespace
{
// The RDS basic character table, code 0x20 to 0xFF; 0 marks a code the table leaves unused.
// 0x20-0x7D follow ASCII except four codes: 0x24 is the currency sign "¤" (the dollar is 0xAB),
// 0x5E the horizontal bar "―", 0x60 the double vertical line "‖" and 0x7E the overline "¯".
// So "^", "`" and "~" have no code of their own. 0x8D is the German sharp s (some receivers
// draw it like a beta). 0x00-0x1F are controls (0x0A line break, 0x0D end of text, ...).
constexpr std::array<wchar_t, 0xE0> kRdsTable = {
    // 0x20
    L' ', L'!', L'"', L'#', L'\u00A4', L'%', L'&', L'\'',
    L'(', L')', L'*', L'+', L',', L'-', L'.', L'/',
    // 0x30
    L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7',
    L'8', L'9', L':', L';', L'<', L'=', L'>', L'?',
    // 0x40
    L'@', L'A', L'B', L'C', L'D', L'E', L'F', L'G',
    L'H', L'I', L'J', L'K', L'L', L'M', L'N', L'O',
    // 0x50
    L'P', L'Q', L'R', L'S', L'T', L'U', L'V', L'W',
    L'X', L'Y', L'Z', L'[', L'\\', L']', L'\u2015', L'_',
    // 0x60
    L'\u2016', L'a', L'b', L'c', L'd', L'e', L'f', L'g',
    L'h', L'i', L'j', L'k', L'l', L'm', L'n', L'o',
    // 0x70
    L'p', L'q', L'r', L's', L't', L'u', L'v', L'w',
    L'x', L'y', L'z', L'{', L'|', L'}', L'\u00AF', 0,
    // 0x80: á à é è í ì ó ò ú ù Ñ Ç Ş ß ¡ Ĳ
    L'\u00E1', L'\u00E0', L'\u00E9', L'\u00E8', L'\u00ED', L'\u00EC', L'\u00F3', L'\u00F2',
    L'\u00FA', L'\u00F9', L'\u00D1', L'\u00C7', L'\u015E', L'\u00DF', L'\u00A1', L'\u0132',
    // 0x90: â ä ê ë î ï ô ö û ü ñ ç ş ğ ı ĳ
    L'\u00E2', L'\u00E4', L'\u00EA', L'\u00EB', L'\u00EE', L'\u00EF', L'\u00F4', L'\u00F6',
    L'\u00FB', L'\u00FC', L'\u00F1', L'\u00E7', L'\u015F', L'\u011F', L'\u0131', L'\u0133',
    // 0xA0: ª α © ‰ Ğ ě ň ő π € £ $ ← ↑ → ↓
    L'\u00AA', L'\u03B1', L'\u00A9', L'\u2030', L'\u011E', L'\u011B', L'\u0148', L'\u0151',
    L'\u03C0', L'\u20AC', L'\u00A3', L'$', L'\u2190', L'\u2191', L'\u2192', L'\u2193',
    // 0xB0: º ¹ ² ³ ± İ ń ű µ ¿ ÷ ° ¼ ½ ¾ §
    L'\u00BA', L'\u00B9', L'\u00B2', L'\u00B3', L'\u00B1', L'\u0130', L'\u0144', L'\u0171',
    L'\u00B5', L'\u00BF', L'\u00F7', L'\u00B0', L'\u00BC', L'\u00BD', L'\u00BE', L'\u00A7',
    // 0xC0: Á À É È Í Ì Ó Ò Ú Ù Ř Č Š Ž Đ Ŀ
    L'\u00C1', L'\u00C0', L'\u00C9', L'\u00C8', L'\u00CD', L'\u00CC', L'\u00D3', L'\u00D2',
    L'\u00DA', L'\u00D9', L'\u0158', L'\u010C', L'\u0160', L'\u017D', L'\u0110', L'\u013F',
    // 0xD0: Â Ä Ê Ë Î Ï Ô Ö Û Ü ř č š ž đ ŀ
    L'\u00C2', L'\u00C4', L'\u00CA', L'\u00CB', L'\u00CE', L'\u00CF', L'\u00D4', L'\u00D6',
    L'\u00DB', L'\u00DC', L'\u0159', L'\u010D', L'\u0161', L'\u017E', L'\u0111', L'\u0140',
    // 0xE0: Ã Å Æ Œ ŷ Ý Õ Ø Þ Ŋ Ŕ Ć Ś Ź Ŧ ð
    L'\u00C3', L'\u00C5', L'\u00C6', L'\u0152', L'\u0177', L'\u00DD', L'\u00D5', L'\u00D8',
    L'\u00DE', L'\u014A', L'\u0154', L'\u0106', L'\u015A', L'\u0179', L'\u0166', L'\u00F0',
    // 0xF0: ã å æ œ ŵ ý õ ø þ ŋ ŕ ć ś ź ŧ (0xFF unused)
    L'\u00E3', L'\u00E5', L'\u00E6', L'\u0153', L'\u0175', L'\u00FD', L'\u00F5', L'\u00F8',
    L'\u00FE', L'\u014B', L'\u0155', L'\u0107', L'\u015B', L'\u017A', L'\u0167', 0,
};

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
    for (std::size_t i = 0; i < kRdsTable.size(); ++i)
        if (kRdsTable[i] == character)
            return static_cast<unsigned char>(0x20 + i);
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
    if (code < 0x20 || kRdsTable[code - 0x20] == 0)
        return std::nullopt;
    return kRdsTable[code - 0x20];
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
