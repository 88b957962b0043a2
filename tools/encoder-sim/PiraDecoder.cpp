#include "PiraDecoder.h"

#include "ByteText.h"
#include "RdsText.h"

namespace
{
constexpr unsigned char s_lineEnd = 0x0D;
constexpr unsigned char s_lineFeed = 0x0A;
constexpr unsigned s_piraBaud = 2400;
constexpr std::size_t s_receiverRtLength = 64;

bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 5)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

const char* DescribeMode(int mode)
{
    return mode == 2 ? "split word by word" : "scrolling";
}
} // namespace

void PiraDecoder::FeedByte(unsigned char byte, std::vector<std::string>& out)
{
    if (m_overflow)
    {
        if (byte == s_lineEnd)
            m_overflow = false;
        return;
    }
    if (byte == s_lineEnd)
    {
        RunCommand(out);
        m_text.clear();
        return;
    }
    if (byte == s_lineFeed && m_text.empty())
    {
        out.push_back("stray line feed (0x0A) before a PIRA command; PIRA lines end in CR alone");
        return;
    }
    if (m_text.size() >= s_maxLine)
    {
        out.push_back("PIRA line too long (over " + std::to_string(s_maxLine) + " bytes, starting " +
                      QuoteBytes(m_text.substr(0, 16)) + "); skipping to the next CR");
        m_text.clear();
        m_overflow = true;
        return;
    }
    m_text += static_cast<char>(byte);
}

void PiraDecoder::Flush(std::vector<std::string>& out)
{
    if (!m_text.empty())
        out.push_back("incomplete PIRA line, the line went quiet before its CR: " + QuoteBytes(m_text));
    m_text.clear();
    m_overflow = false;
}

void PiraDecoder::RunCommand(std::vector<std::string>& out)
{
    if (m_text.empty())
    {
        out.push_back("empty PIRA line (CR alone)");
        return;
    }
    const std::size_t equals = m_text.find('=');
    const std::string key = m_text.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : m_text.substr(equals + 1);
    const std::string shown = EscapeBytes(m_text);

    if (equals == std::string::npos)
    {
        out.push_back("unknown PIRA command: " + shown);
        return;
    }
    if (key == "LABPER")
    {
        if (!IsNumber(value))
        {
            out.push_back("malformed PIRA command: " + shown + " (label period is not a number)");
            return;
        }
        m_labelPeriod = value;
        out.push_back("PIRA " + shown + ": label period " + value);
    }
    else if (key == "DPS1MOD")
    {
        if (value != "1" && value != "2")
        {
            out.push_back("malformed PIRA command: " + shown + " (PS mode is 1 or 2)");
            return;
        }
        m_psMode = value[0] - '0';
        out.push_back("PIRA " + shown + ": PS mode " + value + ", " + DescribeMode(m_psMode));
    }
    else if (key == "DPS1")
    {
        m_ps = value;
        out.push_back("PIRA DPS1=" + QuoteRdsText(value) + ": PS text");
    }
    else if (key == "RT1")
    {
        m_rt = value;
        out.push_back("PIRA RT1=" + QuoteRdsText(value) + ": RadioText");
        if (value.size() > s_receiverRtLength)
            out.push_back("  RT is " + std::to_string(value.size()) + " characters; a receiver shows the first " +
                          std::to_string(s_receiverRtLength));
    }
    else
    {
        out.push_back("unknown PIRA command: " + shown);
        return;
    }

    if (m_line && m_line != m_reportedLine)
    {
        out.push_back(DescribeLineFor(*m_line, "PIRA", s_piraBaud));
        m_reportedLine = m_line;
    }
    out.push_back(DescribeState());
}

std::string PiraDecoder::DescribeState() const
{
    return "  state: PS " + (m_ps ? QuoteRdsText(*m_ps) : std::string("(none)")) + ", " +
           (m_psMode ? DescribeMode(m_psMode) : "PS mode not set") + ", label period " +
           (m_labelPeriod ? *m_labelPeriod : std::string("not set")) + ", RT " +
           (m_rt ? QuoteRdsText(*m_rt) : std::string("(none)"));
}
