#pragma once

#include "LineSettings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Reads PIRA command lines ("KEY=value" ended by CR) and keeps the state an encoder of that
// kind would hold: PS text, PS mode, label period, RadioText, and the RadioText Plus tags and
// running state. Every command prints what was understood and the resulting state; an RT+
// command also prints the items a receiver would list. State survives pauses, as in a real
// encoder.
class PiraDecoder
{
public:
    static constexpr std::size_t s_maxLine = 1024;

    // The line parameters reported with the next command when they changed.
    void SetLine(const std::optional<LineSettings>& line) { m_line = line; }

    void FeedByte(unsigned char byte, std::vector<std::string>& out);

    // The line went quiet: a line without its CR is reported and dropped.
    void Flush(std::vector<std::string>& out);

    // True between command lines, where a byte may start a line of another protocol.
    bool IsAtLineStart() const { return m_text.empty() && !m_overflow; }

    std::size_t BufferedBytes() const { return m_text.size(); }

private:
    // One RT+ tag: content type, start, length marker (length minus one).
    using RtPlusTag = std::array<int, 3>;

    void RunCommand(std::vector<std::string>& out);
    bool RunRtPlusCommand(const std::string& key, const std::string& value, std::vector<std::string>& out);
    std::string DescribeState() const;
    void DescribeRtPlusItems(std::vector<std::string>& out) const;

    std::optional<LineSettings> m_line;
    std::optional<LineSettings> m_reportedLine;
    std::string m_text;
    bool m_overflow = false;

    std::optional<std::string> m_ps;
    int m_psMode = 0; // 0 until a DPS1MOD command arrives
    std::optional<std::string> m_labelPeriod;
    std::optional<std::string> m_rt;
    std::optional<bool> m_rtPlusRunning; // unknown until an RTPRUN command arrives
    std::optional<std::array<RtPlusTag, 2>> m_rtPlusTags;
};
