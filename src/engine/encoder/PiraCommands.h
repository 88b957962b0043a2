#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/RdsDelay.h"
#include "engine/encoder/RtPlusTags.h"
#include "engine/encoder/StationIdentity.h"

// What the encoder was last told, for the whole run: LABPER=, DPS1MOD= and RTPRUN= go out only
// when their value changes. -1 before the first line of its kind went out.
struct PiraCache
{
    int lastDelaySent = -1;
    int lastSplitSent = -1;          // 1 split, 0 scroll
    int lastRtPlusRunningSent = -1;  // 1 an item running, 0 none
    // The identity fields the encoder was told since the connection began; a field not set is
    // unknown, so it goes out with the next send that carries it.
    StationIdentity identitySent;
};

// One command line and what the cache records once the line has really been written.
struct PiraLine
{
    std::string bytes;                // ends in a carriage return
    std::optional<int> recordsDelay;  // a LABPER= line: the delay it carries
    std::optional<int> recordsSplit;  // a DPS1MOD= line: the mode it carries
    std::optional<int> recordsRtPlusRunning = std::nullopt;  // an RTPRUN= line: its state
    StationIdentity recordsIdentity = {};  // an identity line: the one field it carries
};

// The command lines of one PIRA send, in order. "LABPER=" and "DPS1MOD=" come only when their
// value differs from the cache; no delay selected sends LABPER=0. The texts go out in the
// character set given; line breaks inside them (after conversion) become spaces. The cache is
// only read here: RecordSent updates it after each written line.
// With RadioText Plus on, an RT with tags (a fed title's artist and title) is followed by its
// "RTP=" line, then by "RTPRUN=1" when an item is not known to be running: the items are in
// before they are switched on. An RT without tags (typed, or the static text) is preceded by
// "RTPRUN=0" when the encoder may still run the last song's items, so they never stand on it.
// With it off, the tags are ignored and the lines are as they always were, except that an
// encoder last told "RTPRUN=1" is told "RTPRUN=0" before the RT.
// The station's identity leads: "PI=", "PTY=", "PTYN=", "TP=", "TA=", "MS=", "DI=" for each
// field that is set and differs from what the cache says the encoder was told.
std::vector<PiraLine> BuildPiraCommandLines(const wxString& ps, const wxString& rt, bool split,
                                            std::optional<RdsDelay> delay,
                                            const PiraCache& cache,
                                            TextCharset charset = TextCharset::Latin1,
                                            bool rtPlus = false,
                                            const std::optional<RtPlusTags>& rtTags = std::nullopt,
                                            const StationIdentity& identity = {});

// The line alone that tells an encoder no RT+ item runs.
PiraLine BuildRtPlusStopLine();

// Notes a line that reached the encoder, so that the next send leaves it out while unchanged.
void RecordSent(const PiraLine& line, PiraCache& cache);
