#include "StreamDecoder.h"

std::vector<std::string> StreamDecoder::Feed(const void* data, std::size_t size,
                                             const std::optional<LineSettings>& line)
{
    std::vector<std::string> out;
    m_pcs.SetLine(line);
    m_pira.SetLine(line);

    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        const unsigned char byte = bytes[i];
        const bool frameStart = byte == 0x00;
        if (m_mode == Mode::Idle || (m_mode == Mode::Pira && frameStart && m_pira.IsAtLineStart()))
            m_mode = frameStart ? Mode::Pcs : Mode::Pira;

        if (m_mode == Mode::Pcs)
        {
            m_pcs.FeedByte(byte, out);
            if (m_pcs.IsIdle())
                m_mode = Mode::Idle;
        }
        else
            m_pira.FeedByte(byte, out);
    }
    return out;
}

std::vector<std::string> StreamDecoder::Flush()
{
    std::vector<std::string> out;
    if (m_mode == Mode::Pcs)
        m_pcs.Flush(out);
    else if (m_mode == Mode::Pira)
        m_pira.Flush(out);
    m_mode = Mode::Idle;
    return out;
}
