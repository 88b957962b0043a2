#include "UecpDecoder.h"

#include "ByteText.h"
#include "RdsText.h"

#include "engine/encoder/UecpFrames.h"

#include <cstdio>

namespace
{
std::string Hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

std::string OnOff(bool on)
{
    return on ? "on" : "off";
}

std::string DescribeDi(unsigned char di)
{
    std::string text = std::to_string(di & 0x0F) + " (" + ((di & 0x01) ? "stereo" : "mono");
    if (di & 0x02)
        text += ", artificial head";
    if (di & 0x04)
        text += ", compressed";
    text += (di & 0x08) ? ", dynamic PTY" : ", static PTY";
    return text + ")";
}

// The element by name and what it sets; data is the element from its code on.
std::string DescribeElement(const std::string& element)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(element[at]); };
    const unsigned char code = byte(0);
    const std::string target = element.size() >= 3 ? " (data set " + std::to_string(byte(1)) +
                                                          ", PSN " + std::to_string(byte(2)) + ")"
                                                    : "";
    const std::string data = element.size() > 3 ? element.substr(3) : std::string();
    const auto wrongLength = [&](const char* name) {
        return std::string("UECP ") + name + ": element of " + std::to_string(element.size()) +
               " bytes, not understood";
    };
    switch (code)
    {
    case kUecpPs:
        if (data.size() != kUecpNameLength)
            return wrongLength("PS");
        return "UECP PS " + QuoteRdsText(data) + target;
    case kUecpPtyn:
        if (data.size() != kUecpNameLength)
            return wrongLength("PTYN");
        return "UECP PTYN " + QuoteRdsText(data) + target;
    case kUecpRt:
    {
        if (data.empty() || static_cast<unsigned char>(data[0]) + 1u != data.size())
            return wrongLength("RT");
        if (data.size() == 1)
            return "UECP RT cleared" + target;
        const auto configuration = static_cast<unsigned char>(data[1]);
        const unsigned transmissions = (configuration >> 1) & 0x0F;
        return "UECP RT " + QuoteRdsText(data.substr(2)) + target + ", flag " +
               ((configuration & 0x01) ? "B" : "A") + ", " +
               (transmissions ? std::to_string(transmissions) + " transmissions"
                              : std::string("sent without end")) +
               (((configuration >> 5) & 0x03) == 0 ? ", replaces the buffer" : ", added to the buffer");
    }
    case kUecpPi:
        if (data.size() != 2)
            return wrongLength("PI");
        return "UECP PI " + Hex4((byte(3) << 8) | byte(4)) + target;
    case kUecpPty:
        if (data.size() != 1)
            return wrongLength("PTY");
        return "UECP PTY " + std::to_string(byte(3)) + target;
    case kUecpTaTp:
        if (data.size() != 1)
            return wrongLength("TA/TP");
        return "UECP TA " + OnOff(byte(3) & 0x01) + ", TP " + OnOff(byte(3) & 0x02) + target;
    case kUecpMs:
        if (data.size() != 1)
            return wrongLength("MS");
        return std::string("UECP MS ") + ((byte(3) & 0x01) ? "music" : "speech") + target;
    case kUecpDi:
        if (data.size() != 1)
            return wrongLength("DI");
        return "UECP DI " + DescribeDi(byte(3)) + target;
    default:
        return "UECP element " + FormatByte(code) + " (" + std::to_string(element.size()) +
               " bytes), not one this encoder knows";
    }
}
} // namespace

void UecpDecoder::FeedByte(unsigned char byte, std::vector<std::string>& out)
{
    if (m_overflow)
    {
        if (byte == kUecpStop)
            m_overflow = false;
        return;
    }
    if (m_frame.empty() && byte != kUecpStart)
    {
        out.push_back("byte " + FormatByte(byte) + " outside a UECP frame, ignored");
        return;
    }
    if (!m_frame.empty() && byte == kUecpStart)
    {
        out.push_back("UECP frame cut short by a new start byte (" + std::to_string(m_frame.size()) +
                      " bytes dropped)");
        m_frame.clear();
    }
    m_frame.push_back(static_cast<char>(byte));
    if (byte == kUecpStop)
    {
        DecodeFrame(out);
        m_frame.clear();
        return;
    }
    if (m_frame.size() >= s_maxFrame)
    {
        out.push_back("UECP frame too long (over " + std::to_string(s_maxFrame) +
                      " bytes); skipping to the next stop byte");
        m_frame.clear();
        m_overflow = true;
    }
}

void UecpDecoder::Flush(std::vector<std::string>& out)
{
    if (!m_frame.empty())
        out.push_back("UECP frame without its stop byte (" + std::to_string(m_frame.size()) +
                      " bytes) dropped");
    m_frame.clear();
    m_overflow = false;
}

std::string UecpDecoder::TakeReplies()
{
    std::string replies;
    replies.swap(m_replies);
    return replies;
}

void UecpDecoder::Answer(unsigned char code, unsigned char sequence)
{
    if (!m_answer)
        return;
    std::string element{static_cast<char>(kUecpAck), static_cast<char>(code)};
    if (sequence != 0)
        element.push_back(static_cast<char>(sequence));
    m_replies += EncodeUecpFrame({}, 0, element);
}

void UecpDecoder::DecodeFrame(std::vector<std::string>& out)
{
    const std::optional<std::string> body = UnstuffUecpBytes(m_frame.substr(1, m_frame.size() - 2));
    if (!body)
    {
        out.push_back("bad UECP frame: an escape byte 0xFD not followed by 0x00, 0x01 or 0x02");
        Answer(12, 0);
        return;
    }
    if (body->size() < 6 || body->size() != 6u + static_cast<unsigned char>((*body)[3]))
    {
        out.push_back("bad UECP frame: " + std::to_string(body->size()) +
                      " bytes between start and stop do not match its message length");
        Answer(8, body->size() > 2 ? static_cast<unsigned char>((*body)[2]) : 0);
        return;
    }
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>((*body)[i]); };
    const std::size_t length = at(3);
    const unsigned sent = (at(4 + length) << 8) | at(5 + length);
    const unsigned computed = ComputeUecpCrc(body->substr(0, 4 + length));
    const unsigned char sequence = at(2);
    if (sent != computed)
    {
        out.push_back("bad UECP frame: CRC " + Hex4(sent) + " where the bytes give " +
                      Hex4(computed) + "; ignored");
        Answer(1, sequence);
        return;
    }
    const unsigned address = (at(0) << 8) | at(1);
    out.push_back("UECP frame to site " + std::to_string(address >> 6) + ", encoder " +
                  std::to_string(address & 0x3F) + ", sequence " +
                  (sequence ? std::to_string(sequence) : std::string("none")) + ", CRC good");
    if (length == 0)
        out.push_back("UECP frame with no message element");
    else
        out.push_back("  " + DescribeElement(body->substr(4, length)));
    if (m_answer)
    {
        Answer(*m_answer, sequence);
        out.push_back(*m_answer == 0 ? "  answered: acknowledged"
                                     : "  answered: refused with code " + std::to_string(*m_answer) +
                                           " (" + DescribeUecpAcknowledgementCode(*m_answer) + ")");
    }
}
