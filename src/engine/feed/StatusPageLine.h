#pragma once

#include <string>

#include "engine/feed/NowPlayingSourceName.h"

// The now-playing line a status page holds, in the page's bytes (UTF-8 for JSON and XML), or
// why it holds none.
struct StatusPageLine
{
    bool found = false;
    std::string line;
    std::string error;  // when not found: "not JSON: ...", "/icestats/x names nothing"
};

// Picks the line out of a body: its first line (up to the first line feed or carriage return),
// the text a JSON pointer names (a string as it is, a number or true/false as written), or the
// string value of an XPath expression (a node set: its first node's text; an empty set names
// nothing). With an artist selector both are taken and joined by titleSplit (" - " when that
// is empty); an empty artist leaves the title alone.
StatusPageLine SelectStatusPageLine(const std::string& body, const LineSelector& selector,
                                    const std::string& titleSplit);
