#include "LineSettings.h"

std::string DescribeLineSettings(const LineSettings& line)
{
    return std::to_string(line.baud) + " baud " + std::to_string(line.dataBits) + line.parity +
           std::to_string(line.stopBits);
}

std::string DescribeLineFor(const LineSettings& line, const char* protocol, unsigned expectedBaud)
{
    std::string text = "  line: " + DescribeLineSettings(line);
    const LineSettings expected{expectedBaud, 8, 'N', 1};
    if (line != expected)
        text += std::string(", but ") + protocol + " listens at " + DescribeLineSettings(expected);
    return text;
}
