#include "engine/encoder/UecpFrames.h"

// The names are marked for the catalogs; the window shows them translated.
#ifndef wxTRANSLATE
#define wxTRANSLATE(text) text
#endif

namespace
{
std::string Header(unsigned char code, UecpTarget target)
{
    return std::string{static_cast<char>(code), static_cast<char>(target.dataSet),
                       static_cast<char>(target.service)};
}

std::string Fit(const std::string& text, std::size_t length)
{
    std::string fitted = text.substr(0, length);
    fitted.resize(length, ' ');
    return fitted;
}

std::string WithByte(unsigned char code, UecpTarget target, unsigned char value)
{
    return Header(code, target) + static_cast<char>(value);
}

void AppendWord(std::string& bytes, std::uint16_t word)
{
    bytes.push_back(static_cast<char>(word >> 8));
    bytes.push_back(static_cast<char>(word & 0xFF));
}
}

std::uint16_t ComputeUecpCrc(const std::string& bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes)
    {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

std::string StuffUecpBytes(const std::string& bytes)
{
    std::string stuffed;
    stuffed.reserve(bytes.size() + 8);
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= kUecpEscape)
        {
            stuffed.push_back(static_cast<char>(kUecpEscape));
            stuffed.push_back(static_cast<char>(byte - kUecpEscape));
        }
        else
            stuffed.push_back(c);
    }
    return stuffed;
}

std::optional<std::string> UnstuffUecpBytes(const std::string& bytes)
{
    std::string plain;
    plain.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte != kUecpEscape)
        {
            plain.push_back(bytes[i]);
            continue;
        }
        if (i + 1 >= bytes.size() || static_cast<unsigned char>(bytes[i + 1]) > 2)
            return std::nullopt;
        plain.push_back(static_cast<char>(kUecpEscape + static_cast<unsigned char>(bytes[++i])));
    }
    return plain;
}

std::string EncodeUecpFrame(UecpAddress address, unsigned char sequence,
                            const std::string& element)
{
    std::string body;
    AppendWord(body, address.Word());
    body.push_back(static_cast<char>(sequence));
    body.push_back(static_cast<char>(element.size()));
    body += element;
    AppendWord(body, ComputeUecpCrc(body));

    std::string frame(1, static_cast<char>(kUecpStart));
    frame += StuffUecpBytes(body);
    frame.push_back(static_cast<char>(kUecpStop));
    return frame;
}

std::string MakeUecpPs(UecpTarget target, const std::string& ps)
{
    return Header(kUecpPs, target) + Fit(ps, kUecpNameLength);
}

std::string MakeUecpRt(UecpTarget target, const std::string& rt, bool abFlag)
{
    const std::string text = rt.substr(0, kUecpRtLength);
    return Header(kUecpRt, target) + static_cast<char>(text.size() + 1) +
           static_cast<char>(abFlag ? 0x01 : 0x00) + text;
}

std::string MakeUecpPi(UecpTarget target, std::uint16_t pi)
{
    std::string element = Header(kUecpPi, target);
    AppendWord(element, pi);
    return element;
}

std::string MakeUecpPty(UecpTarget target, unsigned char pty)
{
    return WithByte(kUecpPty, target, pty & 0x1F);
}

std::string MakeUecpPtyn(UecpTarget target, const std::string& ptyn)
{
    return Header(kUecpPtyn, target) + Fit(ptyn, kUecpNameLength);
}

std::string MakeUecpTaTp(UecpTarget target, bool ta, bool tp)
{
    return WithByte(kUecpTaTp, target, (ta ? 0x01 : 0x00) | (tp ? 0x02 : 0x00));
}

std::string MakeUecpMs(UecpTarget target, bool music)
{
    return WithByte(kUecpMs, target, music ? 0x01 : 0x00);
}

std::string MakeUecpDi(UecpTarget target, unsigned char di)
{
    return WithByte(kUecpDi, target, di & 0x0F);
}

std::optional<UecpAcknowledgement> ParseUecpAcknowledgement(const std::string& frame)
{
    if (frame.size() < 2 || static_cast<unsigned char>(frame.front()) != kUecpStart ||
        static_cast<unsigned char>(frame.back()) != kUecpStop)
        return std::nullopt;
    const std::optional<std::string> body = UnstuffUecpBytes(frame.substr(1, frame.size() - 2));
    // Address (2), sequence, length, the element, CRC (2).
    if (!body || body->size() < 6)
        return std::nullopt;
    const std::size_t length = static_cast<unsigned char>((*body)[3]);
    if (body->size() != 6 + length || length < 2)
        return std::nullopt;
    const std::string covered = body->substr(0, 4 + length);
    const auto crcHigh = static_cast<unsigned char>((*body)[4 + length]);
    const auto crcLow = static_cast<unsigned char>((*body)[5 + length]);
    if (ComputeUecpCrc(covered) != ((crcHigh << 8) | crcLow))
        return std::nullopt;
    if (static_cast<unsigned char>((*body)[4]) != kUecpAck)
        return std::nullopt;

    UecpAcknowledgement acknowledgement;
    acknowledgement.code = static_cast<unsigned char>((*body)[5]);
    if (length >= 3)
        acknowledgement.sequence = static_cast<unsigned char>((*body)[6]);
    return acknowledgement;
}

const char* DescribeUecpAcknowledgementCode(unsigned char code)
{
    static const char* const s_names[] = {
        wxTRANSLATE("message taken"),
        wxTRANSLATE("CRC error"),
        wxTRANSLATE("message not received completely"),
        wxTRANSLATE("message unknown"),
        wxTRANSLATE("data set number out of range"),
        wxTRANSLATE("programme service number out of range"),
        wxTRANSLATE("parameter out of range"),
        wxTRANSLATE("message element length error"),
        wxTRANSLATE("message field length error"),
        wxTRANSLATE("message not acceptable"),
        wxTRANSLATE("end message missing"),
        wxTRANSLATE("buffer overflow"),
        wxTRANSLATE("bad stuffing"),
        wxTRANSLATE("unexpected end of message"),
    };
    if (code < sizeof s_names / sizeof s_names[0])
        return s_names[code];
    return wxTRANSLATE("unknown error");
}
