#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/encoder/StationIdentity.h"
#include "engine/encoder/UecpFrames.h"

// How Telvio talks UECP to an encoder: its address, whether frames are numbered, the data set
// and service they change, whether each frame must be acknowledged, and the serial line's speed.
struct UecpSettings
{
    UecpAddress address;            // "uecpsite", "uecpencoder": 0, every one
    bool countSequence = true;      // "uecpsequence": frames numbered 1-255, else 0 (none)
    UecpTarget target;              // "uecpdataset", "uecppsn"
    bool acknowledgements = false;  // "uecpack": each frame must be answered within the bound
    unsigned baudRate = 9600;       // "uecpbaud"
};

// The time an encoder has to acknowledge a frame when acknowledgements are asked for.
inline constexpr int kUecpAcknowledgementLimitMs = 500;

// The pause after a UECP frame of that many bytes: its time on a serial line at that speed (8N1,
// ten bits a byte), and 20 ms for the encoder to store the message before the next arrives.
unsigned long UecpPauseMs(std::size_t frameBytes, unsigned baudRate);

// What one encoder was told over UECP. The identity is forgotten at a new connection and after
// a failed send, like PIRA's cache; the numbering and the RadioText's A/B flag go on for the run.
struct UecpCache
{
    StationIdentity identitySent;
    unsigned char lastSequence = 0;  // the last number given, 0 before the first
    std::optional<std::string> lastRt;  // the RadioText's bytes as last sent
    bool rtFlag = false;                // its A/B flag (false: A)
};

// One frame of a send and what the cache records once it went out (and, when asked, was
// acknowledged).
struct UecpMessage
{
    std::string frame;
    unsigned char sequence = 0;
    StationIdentity recordsIdentity;       // an identity frame: the fields it carries
    std::optional<std::string> recordsRt;  // the RT frame: its text
    bool rtFlag = false;                   // and its flag
};

// The frames of one UECP send, one message element each: the identity fields that are set and
// not yet told (PI, PTY, PTYN, TA/TP, MS, DI; TA and TP travel together, a field not set going
// as off), then the PS, then the RT. UECP has no dynamic PS: the PS is the first page of the
// chosen PS mode. Texts always go in the RDS character set. The RT's A/B flag flips when its
// text differs from the one last sent.
std::vector<UecpMessage> BuildUecpMessages(const wxString& ps, const wxString& rt, bool split,
                                           const StationIdentity& identity,
                                           const UecpSettings& settings, const UecpCache& cache);

// Notes a frame that reached the encoder.
void RecordSent(const UecpMessage& message, UecpCache& cache);
