#include "encoder/Transmission.h"

#include "platform/Interruption.h"
#include "platform/Pause.h"

namespace
{
SendOutcome ToOutcome(PortWriteStatus status)
{
    switch (status)
    {
    case PortWriteStatus::Done:
        return SendOutcome::Sent;
    case PortWriteStatus::Stalled:
        return SendOutcome::EncoderStalled;
    case PortWriteStatus::Failed:
        break;
    }
    return SendOutcome::EncoderGone;
}
}

Transmission::Transmission(const wxString& portName, unsigned baudRate)
{
    if (!m_port.Open(portName.utf8_string()))
        m_outcome = SendOutcome::CouldNotOpen;
    else if (!m_port.ConfigureLine(baudRate))
        m_outcome = SendOutcome::CouldNotConfigure;
    if (m_outcome != SendOutcome::Sent)
        m_port.Close();
}

bool Transmission::Write(const std::string& bytes)
{
    if (!IsGoing())
        return false;
    m_schedule.NoteWriteStart(PauseClock::now());
    m_outcome = ToOutcome(m_port.Write(bytes));
    if (IsInterruptionRequested())
        m_outcome = SendOutcome::Interrupted;
    return m_outcome == SendOutcome::Sent;
}

void Transmission::Pause(unsigned long milliseconds)
{
    if (IsGoing())
        PauseUntil(m_schedule.NextPauseEnd(milliseconds, PauseClock::now()), milliseconds);
    if (IsInterruptionRequested() && m_outcome == SendOutcome::Sent)
        m_outcome = SendOutcome::Interrupted;
}

SendOutcome Transmission::End()
{
    if (m_port.IsOpen())
    {
        const PortWriteStatus drained = m_port.Close();
        if (m_outcome == SendOutcome::Sent)
            m_outcome = ToOutcome(drained);
    }
    return m_outcome;
}
