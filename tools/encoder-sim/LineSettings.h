#pragma once

#include <optional>
#include <string>

// The line parameters that the sender set on the pseudo-terminal.
struct LineSettings
{
    unsigned baud = 0;
    int dataBits = 8;
    char parity = 'N'; // 'N', 'E' or 'O'
    int stopBits = 1;

    bool operator==(const LineSettings& other) const
    {
        return baud == other.baud && dataBits == other.dataBits && parity == other.parity &&
               stopBits == other.stopBits;
    }
    bool operator!=(const LineSettings& other) const { return !(*this == other); }
};

// "14400 baud 8N1"
std::string DescribeLineSettings(const LineSettings& line);

// The report line for a protocol that expects a given rate: "  line: 2400 baud 8N1", with a
// complaint appended when the rate or the 8N1 framing is not what that encoder listens to.
std::string DescribeLineFor(const LineSettings& line, const char* protocol, unsigned expectedBaud);

// Reads the settings of the terminal behind fd. On a pty master this is the slave's setting,
// including rates that have no Bnnn constant (14400). nullopt when fd is not a terminal.
std::optional<LineSettings> ReadLineSettings(int fd);
