#pragma once

#include "LineSettings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Reassembles PCS-Electronics frames (0x00 tag 0x01 payload 0x02) into the text set an encoder
// holds: the RadioText, PS pages 00-90 and their display times. A set ends at PD90, at a new
// RT frame, or when the caller reports a quiet line (Flush); each end prints what a receiver
// would show. Memory is bounded whatever arrives: payloads are capped and garbage is skipped.
class PcsDecoder
{
public:
    static constexpr int s_pageCount = 91;
    static constexpr int s_framesPerSet = 1 + 2 * s_pageCount;
    static constexpr std::size_t s_maxRtPayload = 1024;

    // The line parameters recorded with the next set that starts.
    void SetLine(const std::optional<LineSettings>& line) { m_line = line; }

    void FeedByte(unsigned char byte, std::vector<std::string>& out);

    // The line went quiet: a frame or set still open is reported as truncated.
    void Flush(std::vector<std::string>& out);

    // True when no set is open, so the next byte may belong to anything.
    bool IsIdle() const { return !m_setOpen; }

    // Bytes held for the frame being read; stays below the cap, whatever arrives.
    std::size_t BufferedBytes() const { return m_tag.size() + m_payload.size(); }

private:
    enum class State { BetweenFrames, Skipping, Tag, Payload };
    enum class Kind { Rt, Ps, Pd };

    void StartFrame(std::vector<std::string>& out);
    void FeedTag(unsigned char byte, std::vector<std::string>& out);
    void FeedPayload(unsigned char byte, std::vector<std::string>& out);
    bool AcceptTag(std::vector<std::string>& out);
    void CompleteFrame(std::vector<std::string>& out);
    void Skip(const std::string& reason, std::vector<std::string>& out);
    void OpenSet();
    void FinishSet(std::vector<std::string>& out);
    std::string FrameName() const;
    std::string MissingFrames() const;
    void DescribeSet(std::vector<std::string>& out) const;

    std::optional<LineSettings> m_line;

    State m_state = State::BetweenFrames;
    std::string m_tag;
    std::string m_payload;
    Kind m_kind = Kind::Rt;
    int m_page = 0;
    std::size_t m_frameBytes = 0;

    bool m_setOpen = false;
    std::optional<LineSettings> m_setLine;
    std::size_t m_setBytes = 0;
    int m_setFrames = 0;
    int m_nextIndex = 0;
    std::optional<std::string> m_rt;
    std::array<std::optional<std::string>, s_pageCount> m_pages;
    std::array<std::optional<unsigned char>, s_pageCount> m_displayTimes;
};
