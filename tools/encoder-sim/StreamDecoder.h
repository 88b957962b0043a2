#pragma once

#include "LineSettings.h"
#include "PcsDecoder.h"
#include "PiraDecoder.h"
#include "RepeatedLines.h"
#include "UecpDecoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Tells the three protocols apart by their first byte and hands the bytes on: a 0x00 where a
// new message may start opens PCS-Electronics frames, a 0xFE a UECP frame, anything else a
// PIRA command line. A message may start after a quiet line, after a complete PCS-Electronics
// set, between UECP frames and between PIRA lines. Bytes at a rate neither protocol uses are flagged once a message, even when they
// decode to nothing, and a run of identical lines is printed once with a count.
class StreamDecoder
{
public:
    // Decodes a chunk as it came off the line; line holds the parameters the sender had set.
    std::vector<std::string> Feed(const void* data, std::size_t size,
                                  const std::optional<LineSettings>& line = std::nullopt);

    // The line has been quiet for the gap: ends whatever message is open, and any run of
    // repeated lines with its count.
    std::vector<std::string> Flush();

    // True when nothing is waiting for more bytes or for the quiet gap.
    bool IsIdle() const { return m_mode == Mode::Idle; }

    std::size_t BufferedBytes() const
    {
        return m_pcs.BufferedBytes() + m_pira.BufferedBytes() + m_uecp.BufferedBytes();
    }

    // How UECP frames are answered (UecpDecoder::SetAnswer); not at all by default.
    void SetUecpAnswer(std::optional<unsigned char> code) { m_uecp.SetAnswer(code); }
    // The bytes owed to the sender (UECP acknowledgements) since the last call.
    std::string TakeReplies() { return m_uecp.TakeReplies(); }

private:
    enum class Mode { Idle, Pcs, Pira, Uecp };

    void FlagForeignRate(const std::optional<LineSettings>& line, std::vector<std::string>& out);

    Mode m_mode = Mode::Idle;
    std::optional<LineSettings> m_flaggedLine;
    RepeatedLines m_repeats;
    PcsDecoder m_pcs;
    PiraDecoder m_pira;
    UecpDecoder m_uecp;
};
