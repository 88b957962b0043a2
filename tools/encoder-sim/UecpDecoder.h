#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Reads UECP frames (STA 0xFE ... STP 0xFF): undoes the byte stuffing, checks the length and
// the CRC, and prints each message element by name with what it sets. A bad frame is reported
// and ignored, as an encoder does. It may answer each frame with an acknowledgement (element
// 0x18): positive, or negative with a given code, for testing a sender's handling of both.
class UecpDecoder
{
public:
    // The longest frame kept: a whole message field of 255 bytes, every byte stuffed.
    static constexpr std::size_t s_maxFrame = 2 * (4 + 255 + 2) + 2;

    // nothing: no answers; 0: positive ones; 1-255: negative ones with that code. A frame with a
    // bad CRC gets code 1 whenever answers are given.
    void SetAnswer(std::optional<unsigned char> code) { m_answer = code; }

    void FeedByte(unsigned char byte, std::vector<std::string>& out);

    // The line went quiet: a frame without its stop byte is reported and dropped.
    void Flush(std::vector<std::string>& out);

    // True between frames, where a byte may start a message of another protocol.
    bool IsIdle() const { return m_frame.empty() && !m_overflow; }

    std::size_t BufferedBytes() const { return m_frame.size(); }

    // The answers owed to the sender since the last call, as bytes for the line.
    std::string TakeReplies();

private:
    void DecodeFrame(std::vector<std::string>& out);
    void Answer(unsigned char code, unsigned char sequence);

    std::optional<unsigned char> m_answer;
    std::string m_frame;  // from STA on, stuffed as it came
    bool m_overflow = false;
    std::string m_replies;
};
