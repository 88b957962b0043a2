#pragma once

#include <optional>

#include <wx/string.h>

// The encoder dialects, in the order of the protocol choice (the stored "protocol" number).
enum class EncoderProtocol
{
    PcsElectronics = 0,
    Pira = 1,
    Uecp = 2,
};

// The line speed and the pause after each message that an encoder of this kind needs.
struct ProtocolTiming
{
    unsigned baudRate;
    unsigned long pauseMs;  // the encoder stores one message in this time (UECP: beyond the
                            // frame's own time on the line)
};

ProtocolTiming GetProtocolTiming(EncoderProtocol protocol);

// The protocol at that position of the choice; none for no or an unknown position.
std::optional<EncoderProtocol> ProtocolFromChoiceIndex(long index);

// "pcs", "pira" or "uecp" (any case), or the choice's number; nothing for any other text.
std::optional<EncoderProtocol> ProtocolFromName(const wxString& name);

inline long ToChoiceIndex(EncoderProtocol protocol)
{
    return static_cast<long>(protocol);
}
