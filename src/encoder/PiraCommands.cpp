#include "encoder/PiraCommands.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "encoder/TextBytes.h"

namespace
{
std::string FormatNumber(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

std::string MakeLine(const std::string& command)
{
    return command + '\r';
}
}

int ComputeLabelPeriod(int delay)
{
    const double period = delay / 0.54;
    // Only a typed-in delay could go this far; keep the conversion defined.
    if (period >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (period <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(period);
}

int ParseDelay(const wxString& delayText)
{
    const std::string bytes = ToEncoderBytes(delayText);
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::vector<std::string> BuildPiraCommandLines(const wxString& ps, const wxString& rt, bool split,
                                               const wxString& delayText, int& lastDelaySent,
                                               int& lastSplitSent)
{
    std::vector<std::string> lines;

    const int delay = ParseDelay(delayText);
    if (lastDelaySent == -1 || lastDelaySent != delay)
    {
        lastDelaySent = delay;
        lines.push_back(MakeLine("LABPER=" + FormatNumber(ComputeLabelPeriod(delay))));
    }

    const int splitValue = split ? 1 : 0;
    if (lastSplitSent == -1 || lastSplitSent != splitValue)
    {
        lastSplitSent = splitValue;
        lines.push_back(MakeLine(splitValue == 1 ? "DPS1MOD=2" : "DPS1MOD=1"));
    }

    lines.push_back(MakeLine("DPS1=" + ToEncoderBytes(BlankPiraLineBreaks(ps))));
    lines.push_back(MakeLine("RT1=" + ToEncoderBytes(BlankPiraLineBreaks(rt))));
    return lines;
}
