#pragma once

#include <cstdint>
#include <optional>
#include <string>

// UECP (the EBU's Universal Encoder Communication Protocol, SPB 490) at the byte level: the
// frame around one message element, the elements Telvio sends, and the encoder's answer.

inline constexpr unsigned char kUecpStart = 0xFE;  // STA
inline constexpr unsigned char kUecpStop = 0xFF;   // STP
inline constexpr unsigned char kUecpEscape = 0xFD;

// Message element codes.
inline constexpr unsigned char kUecpPi = 0x01;
inline constexpr unsigned char kUecpPs = 0x02;
inline constexpr unsigned char kUecpTaTp = 0x03;
inline constexpr unsigned char kUecpDi = 0x04;
inline constexpr unsigned char kUecpMs = 0x05;
inline constexpr unsigned char kUecpPty = 0x07;
inline constexpr unsigned char kUecpRt = 0x0A;
inline constexpr unsigned char kUecpAck = 0x18;
inline constexpr unsigned char kUecpPtyn = 0x3E;

// The longest RadioText an element carries, and the length of a PS or PTYN.
inline constexpr std::size_t kUecpRtLength = 64;
inline constexpr std::size_t kUecpNameLength = 8;

// Which encoders a frame is for: a site (10 bits) and an encoder within it (6 bits); 0 is
// "every site" and "every encoder of the site".
struct UecpAddress
{
    unsigned site = 0;     // 0-1023
    unsigned encoder = 0;  // 0-63

    std::uint16_t Word() const
    {
        return static_cast<std::uint16_t>(((site & 0x3FF) << 6) | (encoder & 0x3F));
    }
};

// Which of the encoder's data sets and programme services an element changes (DSN, PSN); 0 is
// the data set on air and the main service.
struct UecpTarget
{
    unsigned char dataSet = 0;
    unsigned char service = 0;
};

// CRC-16 CCITT: polynomial 0x1021, start 0xFFFF, the result inverted ("123456789" gives 0xD64E).
std::uint16_t ComputeUecpCrc(const std::string& bytes);

// The bytes with each 0xFD, 0xFE and 0xFF written as 0xFD 0x00, 0xFD 0x01, 0xFD 0x02, so the
// start and stop bytes appear nowhere inside a frame.
std::string StuffUecpBytes(const std::string& bytes);
// The reverse; nothing when an escape is not followed by 0x00, 0x01 or 0x02.
std::optional<std::string> UnstuffUecpBytes(const std::string& bytes);

// One whole frame: STA, then, stuffed, the address (high byte first), the sequence counter
// (0: none), the message length, the message element and its CRC (high byte first), then STP.
std::string EncodeUecpFrame(UecpAddress address, unsigned char sequence,
                            const std::string& element);

// The message elements, each ready for one frame. Texts are bytes already in the RDS
// character set; PS and PTYN are cut or padded with spaces to eight, RT cut to 64.
std::string MakeUecpPs(UecpTarget target, const std::string& ps);
// The configuration byte leads the text: bit 0 the A/B flag, which differs from the last
// RadioText's when the text is new, so a receiver clears what it shows; transmissions
// (bits 1-4) 0, without end; buffer (bits 5-6) 0, this text replaces any other.
std::string MakeUecpRt(UecpTarget target, const std::string& rt, bool abFlag);
std::string MakeUecpPi(UecpTarget target, std::uint16_t pi);
std::string MakeUecpPty(UecpTarget target, unsigned char pty);
std::string MakeUecpPtyn(UecpTarget target, const std::string& ptyn);
// Bit 0 TA, bit 1 TP.
std::string MakeUecpTaTp(UecpTarget target, bool ta, bool tp);
// Bit 0: 1 music, 0 speech.
std::string MakeUecpMs(UecpTarget target, bool music);
// Bits 0-3: d0 stereo, d1 artificial head, d2 compressed, d3 dynamic PTY.
std::string MakeUecpDi(UecpTarget target, unsigned char di);

// An encoder's acknowledgement (element 0x18): its code, 0 for a message taken, and the
// sequence number it answers, when it gives one.
struct UecpAcknowledgement
{
    unsigned char code = 0;
    std::optional<unsigned char> sequence;

    bool IsPositive() const { return code == 0; }
};

// Reads one frame as it came off the line, STA to STP included; nothing unless it is a whole
// frame with a good CRC that carries an acknowledgement.
std::optional<UecpAcknowledgement> ParseUecpAcknowledgement(const std::string& frame);

// The standard's name for an acknowledgement code ("CRC error"), in English.
const char* DescribeUecpAcknowledgementCode(unsigned char code);
