#pragma once

#include <string>

// Raw line bytes made safe for a terminal: printable ASCII stays, a backslash and a double
// quote are escaped, every other byte becomes \xNN, so odd bytes are visible, never acted on.
std::string EscapeBytes(const std::string& bytes);

// EscapeBytes in double quotes, the form used for texts a receiver would show.
std::string QuoteBytes(const std::string& bytes);

// A single byte as "0x41".
std::string FormatByte(unsigned char byte);
