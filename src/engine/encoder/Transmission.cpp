#include "engine/encoder/Transmission.h"

#include "engine/platform/EncoderAddress.h"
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
    const bool networked = ParseEncoderAddress(name).IsNetwork();
    if (networked)
        m_port.emplace<NetworkPort>();
    std::visit(
        [&](auto& port) {
            if (!port.Open(name))
                m_outcome = SendOutcome::CouldNotOpen;
            else if (!port.ConfigureLine(baudRate))
                m_outcome = SendOutcome::CouldNotConfigure;
            if (m_outcome != SendOutcome::Sent)
                port.Close();
        },
        m_port);
    // A connection given up because the program is stopping is no fault of the encoder.
    if (networked && m_outcome == SendOutcome::CouldNotOpen && IsInterruptionRequested())
        m_outcome = SendOutcome::Interrupted;
}

bool Transmission::IsPortOpen() const
{
    return std::visit([](const auto& port) { return port.IsOpen(); }, m_port);
}

bool Transmission::IsGoing() const
{
    return m_outcome == SendOutcome::Sent && IsPortOpen();
}

const PortProblem& Transmission::GetPortProblem() const
{
    return std::visit([](const auto& port) -> const PortProblem& { return port.GetProblem(); },
                      m_port);
}

bool Transmission::Write(const std::string& bytes)
{
    if (!IsGoing())
        return false;
    m_schedule.NoteWriteStart(PauseClock::now());
    m_outcome = ToOutcome(std::visit([&](auto& port) { return port.Write(bytes); }, m_port));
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
        const PortWriteStatus drained = std::visit([](auto& port) { return port.Close(); }, m_port);
        if (m_outcome == SendOutcome::Sent)
            m_outcome = ToOutcome(drained);
    }
    return m_outcome;
}
