#pragma once

#include <string>

// Text bytes as a receiver shows them: a receiver reads PS and RadioText through the RDS
// table, whatever character set the sender meant, so a Latin-1 "ó" (0xF3) shows as "œ" and
// the RDS code 0x86 as "ó". The result is UTF-8 for the terminal; controls and the codes the
// table leaves unused stay visible as \xNN, and a backslash and a double quote are escaped.
std::string RdsTextToUtf8(const std::string& bytes);

// The rendered text in double quotes, followed by " (RDS character table)" when the table shows
// one of its codes differently from ASCII (every code above 0x7F, and the four codes where "$",
// "^", "`" and "~" would be), so a reader knows why a Latin-1 "é" shows as another letter.
std::string QuoteRdsText(const std::string& bytes);
