#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// The label period the encoder expects for a delay: delay / 0.54, truncated.
int ComputeLabelPeriod(int delay);

// The delay choice's text read the way atoi reads it: leading digits, 0 when there are none.
int ParseDelay(const wxString& delayText);

// The command lines of one PIRA send, each ending in a carriage return. "LABPER=" and "DPS1MOD="
// come only when their value differs from the one last sent (-1: never sent); both caches are
// updated here. Line breaks inside the texts become spaces.
std::vector<std::string> BuildPiraCommandLines(const wxString& ps, const wxString& rt, bool split,
                                               const wxString& delayText, int& lastDelaySent,
                                               int& lastSplitSent);
