#include "SimulatorOptions.h"

#include <sstream>

namespace
{
// Where the help texts start, and the width they are wrapped to.
constexpr std::size_t s_helpColumn = 21;
constexpr std::size_t s_lineWidth = 79;

std::string OptionTag(const CommandOption& option)
{
    std::string tag = option.shortName ? std::string("-") + option.shortName + ", " : "";
    tag += std::string("--") + option.name;
    if (option.valueName)
        tag += std::string(" ") + option.valueName;
    return tag;
}

// The help text's words, as many on each line as fit, every line after the first indented to
// the help column.
void AppendWrapped(std::string& usage, std::size_t column, const std::string& help)
{
    std::istringstream words(help);
    std::string word;
    bool first = true;
    while (words >> word)
    {
        if (!first && column + 1 + word.size() > s_lineWidth)
        {
            usage += "\n" + std::string(s_helpColumn, ' ');
            column = s_helpColumn;
            first = true;
        }
        if (!first)
        {
            usage += ' ';
            ++column;
        }
        usage += word;
        column += word.size();
        first = false;
    }
    usage += '\n';
}
}

const std::vector<CommandOption>& SimulatorOptions()
{
    static const std::vector<CommandOption> s_options{
        {"link", "PATH",
         "also publish the port as a symbolic link at PATH (an old link is replaced, any other "
         "file is left alone); removed on exit"},
        {"listen", "ADDRESS",
         "be an encoder on the network instead: tcp:HOST:PORT or udp:HOST:PORT (an IPv6 HOST "
         "in brackets; PORT 0 picks a free one), announced as the port name to use, such as "
         "tcp://127.0.0.1:4001"},
        {"quiet-gap-ms", "N", "a pause of N ms (1 to 60000) ends a message (default 300)"},
        {"uecp-ack", "CODE",
         "answer every UECP frame with an acknowledgement: 0 a positive one, 1 to 255 a negative "
         "one with that code (a frame with a bad CRC gets code 1); by default none"},
        {"help", nullptr, "show this help and exit", 'h'},
        {"version", nullptr, "show the version and exit"},
    };
    return s_options;
}

std::string SimulatorUsage()
{
    std::string usage = "Usage: telvio-encoder-sim";
    for (const CommandOption& option : SimulatorOptions())
        if (option.valueName)
            usage += " [--" + std::string(option.name) + " " + option.valueName + "]";
    usage += "\n"
             "\n"
             "Simulates an RDS encoder on a pseudo-terminal and prints what a receiver would\n"
             "show for the PIRA commands (2400 baud), PCS-Electronics frames (14400 baud) and\n"
             "UECP frames (9600 baud) written to it, reading PS and RadioText through the RDS\n"
             "character table as a receiver does. Use the printed /dev/pts path, or the link,\n"
             "as the port name. With --listen it takes TCP connections, one after another, or\n"
             "UDP datagrams instead, and prints the port name to use.\n"
             "\n";
    for (const CommandOption& option : SimulatorOptions())
    {
        const std::string tag = "  " + OptionTag(option);
        usage += tag;
        std::size_t column = tag.size();
        if (column + 1 > s_helpColumn)
        {
            usage += "\n";
            column = 0;
        }
        usage += std::string(s_helpColumn - column, ' ');
        AppendWrapped(usage, s_helpColumn, option.help);
    }
    usage += "\n"
             "Ctrl+C or SIGTERM ends the simulator.\n";
    return usage;
}
