#pragma once

#include <string>

#include <wx/string.h>

// The encoder takes one byte per character: ISO-8859-1, with "?" for anything above U+00FF.
std::string ToEncoderBytes(const wxString& text);

// File bytes become characters one for one (ISO-8859-1), so every byte survives the trip.
wxString FromFileBytes(const std::string& bytes);

// A song title comes from outside. In a PCS-Electronics frame the bytes 0x00, 0x01 and 0x02
// open, split and close frames, so each becomes a space before the text is paged or framed.
wxString BlankPcsFrameBytes(const wxString& text);

// In a PIRA command a carriage return or line feed would end the line and start a new command,
// so each becomes a space.
wxString BlankPiraLineBreaks(const wxString& text);
