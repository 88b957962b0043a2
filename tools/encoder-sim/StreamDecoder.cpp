#include "StreamDecoder.h"

namespace
{
constexpr unsigned s_piraBaud = 2400;
constexpr unsigned s_pcsBaud = 14400;
constexpr unsigned s_uecpBaud = 9600;
constexpr unsigned char s_uecpStart = 0xFE;

bool IsKnownRate(const std::optional<LineSettings>& line)
{
    return line->baud == s_piraBaud || line->baud == s_pcsBaud || line->baud == s_uecpBaud;
}
} // namespace

std::vector<std::string> StreamDecoder::Feed(const void* data, std::size_t size,
                                             const std::optional<LineSettings>& line)
{
    std::vector<std::string> lines;
    m_pcs.SetLine(line);
    m_pira.SetLine(line);
    FlagForeignRate(line, lines);

    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        const unsigned char byte = bytes[i];
        const bool frameStart = byte == 0x00;
        const bool uecpStart = byte == s_uecpStart;
        if (m_mode == Mode::Idle ||
            (m_mode == Mode::Pira && (frameStart || uecpStart) && m_pira.IsAtLineStart()) ||
            (m_mode == Mode::Uecp && m_uecp.IsIdle() && !uecpStart))
            m_mode = frameStart ? Mode::Pcs : uecpStart ? Mode::Uecp : Mode::Pira;

        if (m_mode == Mode::Pcs)
        {
            m_pcs.FeedByte(byte, lines);
            if (m_pcs.IsIdle())
                m_mode = Mode::Idle;
        }
        else if (m_mode == Mode::Uecp)
            m_uecp.FeedByte(byte, lines);
        else
            m_pira.FeedByte(byte, lines);
    }
    std::vector<std::string> out;
    m_repeats.Pass(lines, out);
    return out;
}

std::vector<std::string> StreamDecoder::Flush()
{
    std::vector<std::string> lines;
    if (m_mode == Mode::Pcs)
        m_pcs.Flush(lines);
    else if (m_mode == Mode::Pira)
        m_pira.Flush(lines);
    else if (m_mode == Mode::Uecp)
        m_uecp.Flush(lines);
    m_mode = Mode::Idle;
    m_flaggedLine.reset();

    std::vector<std::string> out;
    m_repeats.Pass(lines, out);
    m_repeats.End(out);
    return out;
}

// A sender at a rate no encoder listens to may have nothing decodable in its bytes, or
// nothing that reaches a report naming the line; it is flagged at its first bytes either way.
void StreamDecoder::FlagForeignRate(const std::optional<LineSettings>& line, std::vector<std::string>& out)
{
    if (line && IsKnownRate(line))
        m_flaggedLine.reset();
    if (!line || IsKnownRate(line) || line == m_flaggedLine)
        return;
    out.push_back("bytes at " + DescribeLineSettings(*line) + ", a speed no protocol uses here (PIRA listens at " +
                  std::to_string(s_piraBaud) + " baud, PCS-Electronics at " + std::to_string(s_pcsBaud) +
                  " baud, UECP at " + std::to_string(s_uecpBaud) + " baud)");
    m_flaggedLine = line;
}
