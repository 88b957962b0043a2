#include "engine/encoder/RdsTableData.h"

// Codes 0x20-0x7D follow ASCII except four: 0x24 is the currency sign "¤" (the dollar is 0xAB),
// 0x5E the horizontal bar "―", 0x60 the double vertical line "‖" and 0x7E the overline "¯".
// So "^", "`" and "~" have no code of their own. 0x8D is the German sharp s (some receivers
// draw it like a beta). 0x00-0x1F are controls (0x0A line break, 0x0D end of text, ...).
const std::array<char32_t, 256> g_rdsTableCodePoints = {
    // 0x00-0x1F: controls, no character
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x20
    U' ', U'!', U'"', U'#', U'\u00A4', U'%', U'&', U'\'',
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'\u2015', U'_',
    // 0x60
    U'\u2016', U'a', U'b', U'c', U'd', U'e', U'f', U'g',
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',
    U'x', U'y', U'z', U'{', U'|', U'}', U'\u00AF', 0,
    // 0x80: á à é è í ì ó ò ú ù Ñ Ç Ş ß ¡ Ĳ
    U'\u00E1', U'\u00E0', U'\u00E9', U'\u00E8', U'\u00ED', U'\u00EC', U'\u00F3', U'\u00F2',
    U'\u00FA', U'\u00F9', U'\u00D1', U'\u00C7', U'\u015E', U'\u00DF', U'\u00A1', U'\u0132',
    // 0x90: â ä ê ë î ï ô ö û ü ñ ç ş ğ ı ĳ
    U'\u00E2', U'\u00E4', U'\u00EA', U'\u00EB', U'\u00EE', U'\u00EF', U'\u00F4', U'\u00F6',
    U'\u00FB', U'\u00FC', U'\u00F1', U'\u00E7', U'\u015F', U'\u011F', U'\u0131', U'\u0133',
    // 0xA0: ª α © ‰ Ğ ě ň ő π € £ $ ← ↑ → ↓
    U'\u00AA', U'\u03B1', U'\u00A9', U'\u2030', U'\u011E', U'\u011B', U'\u0148', U'\u0151',
    U'\u03C0', U'\u20AC', U'\u00A3', U'$', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
    // 0xB0: º ¹ ² ³ ± İ ń ű µ ¿ ÷ ° ¼ ½ ¾ §
    U'\u00BA', U'\u00B9', U'\u00B2', U'\u00B3', U'\u00B1', U'\u0130', U'\u0144', U'\u0171',
    U'\u00B5', U'\u00BF', U'\u00F7', U'\u00B0', U'\u00BC', U'\u00BD', U'\u00BE', U'\u00A7',
    // 0xC0: Á À É È Í Ì Ó Ò Ú Ù Ř Č Š Ž Đ Ŀ
    U'\u00C1', U'\u00C0', U'\u00C9', U'\u00C8', U'\u00CD', U'\u00CC', U'\u00D3', U'\u00D2',
    U'\u00DA', U'\u00D9', U'\u0158', U'\u010C', U'\u0160', U'\u017D', U'\u0110', U'\u013F',
    // 0xD0: Â Ä Ê Ë Î Ï Ô Ö Û Ü ř č š ž đ ŀ
    U'\u00C2', U'\u00C4', U'\u00CA', U'\u00CB', U'\u00CE', U'\u00CF', U'\u00D4', U'\u00D6',
    U'\u00DB', U'\u00DC', U'\u0159', U'\u010D', U'\u0161', U'\u017E', U'\u0111', U'\u0140',
    // 0xE0: Ã Å Æ Œ ŷ Ý Õ Ø Þ Ŋ Ŕ Ć Ś Ź Ŧ ð
    U'\u00C3', U'\u00C5', U'\u00C6', U'\u0152', U'\u0177', U'\u00DD', U'\u00D5', U'\u00D8',
    U'\u00DE', U'\u014A', U'\u0154', U'\u0106', U'\u015A', U'\u0179', U'\u0166', U'\u00F0',
    // 0xF0: ã å æ œ ŵ ý õ ø þ ŋ ŕ ć ś ź ŧ (0xFF unused)
    U'\u00E3', U'\u00E5', U'\u00E6', U'\u0153', U'\u0175', U'\u00FD', U'\u00F5', U'\u00F8',
    U'\u00FE', U'\u014B', U'\u0155', U'\u0107', U'\u015B', U'\u017A', U'\u0167', 0,
};
