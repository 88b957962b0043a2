#include "engine/encoder/EncoderLink.h"

#include <algorithm>
#include <string>

#include "engine/encoder/ConcurrentRun.h"
#include "engine/encoder/EncoderPortList.h"
#include "engine/encoder/PcsFrames.h"
#include "engine/encoder/PortCheck.h"
#include "engine/encoder/Transmission.h"

namespace
{
// Ends one encoder's transmission: what its port said, and its cache forgotten after a failure.
SendOutcome Finish(EncoderChannel& channel, Transmission& transmission)
{
    channel.lastOutcome = transmission.End();
    if (channel.lastOutcome != SendOutcome::EncoderRefused)
        channel.lastProblem = transmission.GetPortProblem();
    if (IsSendFailure(channel.lastOutcome))
    {
        channel.piraCache = PiraCache();
        channel.uecpCache.identitySent = StationIdentity();
    }
    return channel.lastOutcome;
}

void TransmitFrames(EncoderChannel& channel, const std::vector<std::string>& frames)
{
    const ProtocolTiming timing = GetProtocolTiming(EncoderProtocol::PcsElectronics);
    Transmission transmission(channel.portName, timing.baudRate);
    // The pause comes after each whole frame.
    for (const std::string& frame : frames)
    {
        if (!transmission.IsGoing())
            break;
        transmission.Write(frame);
        transmission.Pause(timing.pauseMs);
    }
    Finish(channel, transmission);
}

void TransmitLines(EncoderChannel& channel, const std::vector<PiraLine>& lines)
{
    const ProtocolTiming timing = GetProtocolTiming(EncoderProtocol::Pira);
    Transmission transmission(channel.portName, timing.baudRate);
    for (const PiraLine& line : lines)
    {
        // Only a line that was written whole counts as told; a failed one is repeated next time.
        if (!transmission.Write(line.bytes))
            break;
        RecordSent(line, channel.piraCache);
        transmission.Pause(timing.pauseMs);
    }
    Finish(channel, transmission);
}

// The encoder's answer to a frame: none, or whether it took the frame and why not.
std::optional<UecpAcknowledgement> ReadAcknowledgement(Transmission& transmission, int waitMs)
{
    const std::string answer = transmission.ReadAnswer(kUecpStop, waitMs);
    const std::size_t start = answer.rfind(static_cast<char>(kUecpStart));
    if (start == std::string::npos)
        return std::nullopt;
    return ParseUecpAcknowledgement(answer.substr(start));
}

void TransmitUecp(EncoderChannel& channel, const std::vector<UecpMessage>& messages,
                  const UecpSettings& settings)
{
    Transmission transmission(channel.portName, settings.baudRate);
    std::optional<UecpAcknowledgement> refusal;
    for (const UecpMessage& message : messages)
    {
        if (!transmission.Write(message.frame))
            break;
        // Asked for, each frame waits for its answer in place of the pause; else an answer
        // that came anyway is looked at after the pause.
        if (!settings.acknowledgements)
            transmission.Pause(UecpPauseMs(message.frame.size(), settings.baudRate));
        const int waitMs = settings.acknowledgements ? kUecpAcknowledgementLimitMs : 0;
        const std::optional<UecpAcknowledgement> answer = ReadAcknowledgement(transmission, waitMs);
        if (answer && !answer->IsPositive())
        {
            refusal = answer;
            transmission.Fail(SendOutcome::EncoderRefused);
            break;
        }
        if (!answer && settings.acknowledgements)
        {
            transmission.Fail(SendOutcome::NotAcknowledged);
            break;
        }
        RecordSent(message, channel.uecpCache);
    }
    Finish(channel, transmission);
    if (refusal && channel.lastOutcome == SendOutcome::EncoderRefused)
    {
        PortProblem problem;
        problem.kind = PortProblemKind::EncoderRefused;
        problem.device = channel.portName.utf8_string();
        problem.systemError = refusal->code;
        problem.systemErrorText = DescribeUecpAcknowledgementCode(refusal->code);
        channel.lastProblem = problem;
    }
}
}

EncoderLink::EncoderLink() : m_channels(1)
{
}

void EncoderLink::Configure(const LinkSettings& settings)
{
    SetPortName(settings.portName);
    m_protocol = settings.protocol;
    m_delay = settings.delay;
    m_split = settings.split;
    m_charset = settings.charset;
    m_identity = settings.identity;
    m_uecp = settings.uecp;
}

void EncoderLink::ForgetIdentitySent()
{
    for (EncoderChannel& channel : m_channels)
    {
        channel.piraCache.identitySent = StationIdentity();
        channel.uecpCache.identitySent = StationIdentity();
    }
}

void EncoderLink::SetPortName(const wxString& portName)
{
    const std::vector<wxString> names = ListEncoderPorts(portName);
    if (names.size() == 1 && m_channels.size() == 1)
    {
        m_channels.front().portName = names.front();
        return;
    }
    std::vector<EncoderChannel> channels;
    for (const wxString& name : names)
    {
        const auto kept = std::find_if(m_channels.begin(), m_channels.end(),
                                       [&](const EncoderChannel& c) { return c.portName == name; });
        channels.push_back(kept != m_channels.end() ? std::move(*kept) : EncoderChannel());
        channels.back().portName = name;
    }
    m_channels = std::move(channels);
}

bool EncoderLink::CanOpenPort() const
{
    return !CheckPort().IsProblem();
}

PortProblem EncoderLink::CheckPort() const
{
    return FirstPortProblem(CheckPorts());
}

std::vector<EncoderPortCheck> EncoderLink::CheckPorts() const
{
    // All at the same time: ten encoders that do not answer cost one connect limit, not ten.
    std::vector<EncoderPortCheck> checks(m_channels.size());
    RunConcurrently(m_channels.size(), [&](std::size_t index) {
        checks[index] = {m_channels[index].portName, CheckEncoderPort(m_channels[index].portName)};
    });
    return checks;
}

SendOutcome EncoderLink::Send(const wxString& ps, const wxString& rt,
                              const std::optional<RtPlusTags>& rtTags,
                              const std::vector<wxString>& onlyTo)
{
    if (!m_protocol)
    {
        for (EncoderChannel& channel : m_channels)
        {
            channel.lastOutcome = SendOutcome::NothingToSend;
            channel.lastProblem = PortProblem();
        }
        return Report({});
    }
    switch (*m_protocol)
    {
    case EncoderProtocol::Pira:
        return SendPira(ps, rt, rtTags, onlyTo);
    case EncoderProtocol::Uecp:
        return SendUecp(ps, rt, onlyTo);
    case EncoderProtocol::PcsElectronics:
        break;
    }
    return SendPcsElectronics(ps, rt, onlyTo);
}

SendOutcome EncoderLink::SendPcsElectronics(const wxString& ps, const wxString& rt,
                                            const std::vector<wxString>& onlyTo)
{
    // The same frames for every encoder: they depend on nothing an encoder was told before.
    std::vector<std::string> frames;
    for (const PcsFrame& frame : BuildPcsElectronicsFrames(ps, rt, m_split, m_delay, m_charset))
        frames.push_back(frame.Encode());

    const std::vector<EncoderChannel*> channels = SelectChannels(onlyTo);
    RunConcurrently(channels.size(),
                    [&](std::size_t index) { TransmitFrames(*channels[index], frames); });
    return Report(channels);
}

SendOutcome EncoderLink::SendPira(const wxString& ps, const wxString& rt,
                                  const std::optional<RtPlusTags>& rtTags,
                                  const std::vector<wxString>& onlyTo)
{
    // Each encoder's lines from its own cache, made here: the texts are read on this thread
    // only, and each encoder's thread touches nothing but its own channel.
    const std::vector<EncoderChannel*> channels = SelectChannels(onlyTo);
    std::vector<std::vector<PiraLine>> lines;
    for (const EncoderChannel* channel : channels)
        lines.push_back(BuildPiraCommandLines(ps, rt, m_split, m_delay, channel->piraCache,
                                              m_charset, m_rtPlus, rtTags, m_identity));
    RunConcurrently(channels.size(),
                    [&](std::size_t index) { TransmitLines(*channels[index], lines[index]); });
    return Report(channels);
}

SendOutcome EncoderLink::SendUecp(const wxString& ps, const wxString& rt,
                                  const std::vector<wxString>& onlyTo)
{
    const std::vector<EncoderChannel*> channels = SelectChannels(onlyTo);
    std::vector<std::vector<UecpMessage>> messages;
    for (const EncoderChannel* channel : channels)
        messages.push_back(
            BuildUecpMessages(ps, rt, m_split, m_identity, m_uecp, channel->uecpCache));
    RunConcurrently(channels.size(), [&](std::size_t index) {
        TransmitUecp(*channels[index], messages[index], m_uecp);
    });
    return Report(channels);
}

void EncoderLink::StopRtPlus()
{
    if (m_protocol != EncoderProtocol::Pira)
        return;
    std::vector<EncoderChannel*> running;
    for (EncoderChannel& channel : m_channels)
        if (channel.piraCache.lastRtPlusRunningSent == 1)
            running.push_back(&channel);
    const std::vector<PiraLine> stop = {BuildRtPlusStopLine()};
    RunConcurrently(running.size(),
                    [&](std::size_t index) { TransmitLines(*running[index], stop); });
}

std::vector<EncoderChannel*> EncoderLink::SelectChannels(const std::vector<wxString>& onlyTo)
{
    std::vector<EncoderChannel*> selected;
    for (EncoderChannel& channel : m_channels)
        if (std::find(onlyTo.begin(), onlyTo.end(), channel.portName) != onlyTo.end())
            selected.push_back(&channel);
    if (selected.empty())
        for (EncoderChannel& channel : m_channels)
            selected.push_back(&channel);
    return selected;
}

SendOutcome EncoderLink::Report(const std::vector<EncoderChannel*>& sentTo)
{
    m_lastReport = SendReport();
    std::optional<SendOutcome> firstFailure;
    const EncoderChannel* firstSentTo = nullptr;
    const EncoderChannel* firstFailed = nullptr;
    for (const EncoderChannel& channel : m_channels)
    {
        EncoderSendResult result{channel.portName, SendOutcome::NothingToSend, PortProblem()};
        if (std::find(sentTo.begin(), sentTo.end(), &channel) != sentTo.end())
        {
            result.outcome = channel.lastOutcome;
            result.problem = channel.lastProblem;
            if (!firstSentTo)
                firstSentTo = &channel;
        }
        if (IsSendFailure(result.outcome) && !firstFailed)
            firstFailed = &channel;
        m_lastReport.encoders.push_back(std::move(result));
    }

    const auto interrupted = [](const EncoderSendResult& result) {
        return result.outcome == SendOutcome::Interrupted;
    };
    if (std::any_of(m_lastReport.encoders.begin(), m_lastReport.encoders.end(), interrupted))
        m_lastReport.outcome = SendOutcome::Interrupted;
    else if (firstFailed)
        m_lastReport.outcome = firstFailed->lastOutcome;
    else
        m_lastReport.outcome = firstSentTo ? SendOutcome::Sent : SendOutcome::NothingToSend;

    // The port of the first encoder that failed; else the first one sent to, which names its
    // device with no problem.
    const EncoderChannel* named = firstFailed ? firstFailed : firstSentTo;
    m_lastSendProblem = named ? named->lastProblem : PortProblem();
    return m_lastReport.outcome;
}
