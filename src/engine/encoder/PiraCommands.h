#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "encoder/RdsCharset.h"
#include "encoder/RdsDelay.h"

// What the encoder was last told, for the whole run: LABPER= and DPS1MOD= go out only when
// their value changes. -1 before the first line of its kind went out.
struct PiraCache
{
    int lastDelaySent = -1;
    int lastSplitSent = -1;  // 1 split, 0 scroll
};

// One command line and what the cache records once the line has really been written.
struct PiraLine
{
    std::string bytes;                // ends in a carriage return
    std::optional<int> recordsDelay;  // a LABPER= line: the delay it carries
    std::optional<int> recordsSplit;  // a DPS1MOD= line: the mode it carries
};

// The command lines of one PIRA send, in order. "LABPER=" and "DPS1MOD=" come only when their
// value differs from the cache; no delay selected sends LABPER=0. The texts go out in the
// character set given; line breaks inside them (after conversion) become spaces. The cache is
// only read here: RecordSent updates it after each written line.
std::vector<PiraLine> BuildPiraCommandLines(const wxString& ps, const wxString& rt, bool split,
                                            std::optional<RdsDelay> delay,
                                            const PiraCache& cache,
                                            TextCharset charset = TextCharset::Latin1);

// Notes a line that reached the encoder, so that the next send leaves it out while unchanged.
void RecordSent(const PiraLine& line, PiraCache& cache);
