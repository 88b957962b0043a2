#include "encoder/EncoderLink.h"

#include "encoder/PcsFrames.h"
#include "encoder/PortCheck.h"
#include "encoder/Transmission.h"

void EncoderLink::Configure(const LinkSettings& settings)
{
    m_portName = settings.portName;
    m_protocol = settings.protocol;
    m_delay = settings.delay;
    m_split = settings.split;
    m_charset = settings.charset;
}

bool EncoderLink::CanOpenPort() const
{
    return !CheckPort().IsProblem();
}

PortProblem EncoderLink::CheckPort() const
{
    return CheckEncoderPort(m_portName);
}

SendOutcome EncoderLink::Send(const wxString& ps, const wxString& rt,
                              const std::optional<RtPlusTags>& rtTags)
{
    if (!m_protocol)
    {
        m_lastSendProblem = PortProblem();
        return SendOutcome::NothingToSend;
    }
    switch (*m_protocol)
    {
    case EncoderProtocol::Pira:
        return SendPira(ps, rt, rtTags);
    case EncoderProtocol::PcsElectronics:
        break;
    }
    return SendPcsElectronics(ps, rt);
}

SendOutcome EncoderLink::SendPcsElectronics(const wxString& ps, const wxString& rt)
{
    const ProtocolTiming timing = GetProtocolTiming(EncoderProtocol::PcsElectronics);
    Transmission transmission(m_portName, timing.baudRate);
    m_lastSendProblem = transmission.GetPortProblem();
    if (!transmission.IsGoing())
        return ForgetCacheAfterFailure(transmission.End());

    // The pause comes after each whole frame.
    for (const PcsFrame& frame : BuildPcsElectronicsFrames(ps, rt, m_split, m_delay, m_charset))
    {
        transmission.Write(frame.Encode());
        transmission.Pause(timing.pauseMs);
        if (!transmission.IsGoing())
            break;
    }
    return ForgetCacheAfterFailure(transmission.End());
}

SendOutcome EncoderLink::SendPira(const wxString& ps, const wxString& rt,
                                  const std::optional<RtPlusTags>& rtTags)
{
    const ProtocolTiming timing = GetProtocolTiming(EncoderProtocol::Pira);
    Transmission transmission(m_portName, timing.baudRate);
    m_lastSendProblem = transmission.GetPortProblem();
    if (!transmission.IsGoing())
        return ForgetCacheAfterFailure(transmission.End());

    for (const PiraLine& line : BuildPiraCommandLines(ps, rt, m_split, m_delay, m_piraCache,
                                                       m_charset, m_rtPlus, rtTags))
    {
        // Only a line that was written whole counts as told; a failed one is repeated next time.
        if (!transmission.Write(line.bytes))
            break;
        RecordSent(line, m_piraCache);
        transmission.Pause(timing.pauseMs);
    }
    return ForgetCacheAfterFailure(transmission.End());
}

SendOutcome EncoderLink::ForgetCacheAfterFailure(SendOutcome outcome)
{
    if (IsSendFailure(outcome))
        m_piraCache = PiraCache();
    return outcome;
}
