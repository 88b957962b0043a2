#pragma once

#include <array>

// The RDS basic character table (the G0 set of EN 50067 / IEC 62106 Annex E) as plain data:
// the Unicode code point of each code, 0 for a code with no character (the controls 0x00-0x1F,
// and 0x7F and 0xFF, which the table leaves unused). Toolkit-free, so the simulated encoder
// shows what a receiver shows from the same table the program sends with.
extern const std::array<char32_t, 256> g_rdsTableCodePoints;
