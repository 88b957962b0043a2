#include "engine/encoder/PiraCommands.h"

#include "engine/encoder/TextBytes.h"

namespace
{
std::string MakeLine(const std::string& command)
{
    return command + '\r';
}

PiraLine MakeRunningLine(int running)
{
    return {MakeLine("RTPRUN=" + std::to_string(running)), std::nullopt, std::nullopt, running};
}

// A text in the codes it goes out as, with the line breaks among those codes blanked.
std::string ToCommandText(const wxString& text, TextCharset charset)
{
    return ToEncoderBytes(BlankPiraLineBreaks(ToWireCharacters(text, charset)));
}

std::string Number(bool flag)
{
    return flag ? "1" : "0";
}

// One line for each identity field that is set and not yet told.
void AddIdentityLines(const StationIdentity& identity, const StationIdentity& sent,
                      TextCharset charset, std::vector<PiraLine>& lines)
{
    const auto add = [&](const std::string& command, auto StationIdentity::*field) {
        PiraLine line{MakeLine(command), std::nullopt, std::nullopt};
        line.recordsIdentity.*field = identity.*field;
        lines.push_back(std::move(line));
    };
    if (identity.pi && identity.pi != sent.pi)
        add("PI=" + FormatPi(*identity.pi).ToStdString(), &StationIdentity::pi);
    if (identity.pty && identity.pty != sent.pty)
        add("PTY=" + std::to_string(*identity.pty), &StationIdentity::pty);
    if (identity.ptyn && identity.ptyn != sent.ptyn)
        add("PTYN=" + ToCommandText(*identity.ptyn, charset), &StationIdentity::ptyn);
    if (identity.tp && identity.tp != sent.tp)
        add("TP=" + Number(*identity.tp), &StationIdentity::tp);
    if (identity.ta && identity.ta != sent.ta)
        add("TA=" + Number(*identity.ta), &StationIdentity::ta);
    if (identity.ms && identity.ms != sent.ms)
        add("MS=" + Number(*identity.ms), &StationIdentity::ms);
    if (identity.di && identity.di != sent.di)
        add("DI=" + std::to_string(*identity.di), &StationIdentity::di);
}
}

std::vector<PiraLine> BuildPiraCommandLines(const wxString& ps, const wxString& rt, bool split,
                                            std::optional<RdsDelay> delay,
                                            const PiraCache& cache, TextCharset charset,
                                            bool rtPlus, const std::optional<RtPlusTags>& rtTags,
                                            const StationIdentity& identity)
{
    std::vector<PiraLine> lines;
    AddIdentityLines(identity, cache.identitySent, charset, lines);

    // An empty delay choice reads as 0 seconds, so the encoder gets a period of 0.
    const int seconds = delay ? delay->Seconds() : 0;
    if (cache.lastDelaySent != seconds)
        lines.push_back({MakeLine("LABPER=" + std::to_string(ComputeLabelPeriod(seconds))),
                         seconds, std::nullopt});

    const int splitValue = split ? 1 : 0;
    if (cache.lastSplitSent != splitValue)
        lines.push_back({MakeLine(split ? "DPS1MOD=2" : "DPS1MOD=1"), std::nullopt, splitValue});

    lines.push_back({MakeLine("DPS1=" + ToCommandText(ps, charset)), {}, {}});

    // A receiver applies the running items to whatever RT it holds: they are switched off
    // before an RT they do not belong to, and switched on only once the new items are in.
    const bool tagged = rtPlus && rtTags;
    const bool mayRun = cache.lastRtPlusRunningSent != 0;
    if (!tagged && ((rtPlus && mayRun) || cache.lastRtPlusRunningSent == 1))
        lines.push_back(MakeRunningLine(0));
    // A receiver shows 64 characters at most; a longer text only holds the port (64 KiB is
    // minutes at 2400 baud).
    lines.push_back({MakeLine("RT1=" + ToCommandText(rt.Left(kRadioTextLength), charset)), {}, {}});
    if (tagged)
    {
        lines.push_back({MakeLine(FormatRtPlusCommand(*rtTags)), {}, {}});
        if (cache.lastRtPlusRunningSent != 1)
            lines.push_back(MakeRunningLine(1));
    }
    return lines;
}

PiraLine BuildRtPlusStopLine()
{
    return MakeRunningLine(0);
}

void RecordSent(const PiraLine& line, PiraCache& cache)
{
    if (line.recordsDelay)
        cache.lastDelaySent = *line.recordsDelay;
    if (line.recordsSplit)
        cache.lastSplitSent = *line.recordsSplit;
    if (line.recordsRtPlusRunning)
        cache.lastRtPlusRunningSent = *line.recordsRtPlusRunning;
    MergeIdentity(line.recordsIdentity, cache.identitySent);
}
