#include "StreamDecoder.h"

namespace
{
constexpr unsigned s_piraBaud = 2400;
constexpr unsigned s_pcsBaud = 14400;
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
        if (m_mode == Mode::Idle || (m_mode == Mode::Pira && frameStart && m_pira.IsAtLineStart()))
            m_mode = frameStart ? Mode::Pcs : Mode::Pira;

        if (m_mode == Mode::Pcs)
        {
            m_pcs.FeedByte(byte, lines);
            if (m_pcs.IsIdle())
                m_mode = Mode::Idle;
        }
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
    if (line && (line->baud == s_piraBaud || line->baud == s_pcsBaud))
        m_flaggedLine.reset();
    if (!line || line->baud == s_piraBaud || line->baud == s_pcsBaud || line == m_flaggedLine)
        return;
    out.push_back("bytes at " + DescribeLineSettings(*line) + ", a speed neither protocol uses (PIRA listens at " +
                  std::to_string(s_piraBaud) + " baud, PCS-Electronics at " + std::to_string(s_pcsBaud) + " baud)");
    m_flaggedLine = line;
}
