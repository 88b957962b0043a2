#include "engine/encoder/Transmission.h"

#include "engine/platform/EncoderAddress.h"
#include "engine/platform/EncoderPortFactory.h"
#include "engine/platform/Interruption.h"
#include "engine/platform/Pause.h"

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
    const std::string name = portName.utf8_string();
    m_port = MakeEncoderPort(name);
    if (!m_port->Open(name))
        m_outcome = SendOutcome::CouldNotOpen;
    else if (!m_port->ConfigureLine(baudRate))
        m_outcome = SendOutcome::CouldNotConfigure;
    if (m_outcome != SendOutcome::Sent)
        m_port->Close();
    // A connection given up because the program is stopping is no fault of the encoder.
    if (ParseEncoderAddress(name).IsNetwork() && m_outcome == SendOutcome::CouldNotOpen &&
        IsInterruptionRequested())
        m_outcome = SendOutcome::Interrupted;
}

bool Transmission::IsPortOpen() const
{
    return m_port->IsOpen();
}

bool Transmission::IsGoing() const
{
    return m_outcome == SendOutcome::Sent && IsPortOpen();
}

const PortProblem& Transmission::GetPortProblem() const
{
    return m_port->GetProblem();
}

bool Transmission::Write(const std::string& bytes)
{
    if (!IsGoing())
        return false;
    m_schedule.NoteWriteStart(PauseClock::now());
    PortWriteStatus status = m_port->Write(bytes);
    // The pause after a message is silence on the line: it starts once the message has left.
    if (status == PortWriteStatus::Done)
        status = m_port->WaitUntilSent();
    m_outcome = ToOutcome(status);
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
    if (IsPortOpen())
    {
        const PortWriteStatus drained = m_port->Close();
        if (m_outcome == SendOutcome::Sent)
            m_outcome = ToOutcome(drained);
    }
    return m_outcome;
}
