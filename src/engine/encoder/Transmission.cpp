#include "engine/encoder/Transmission.h"

#include <chrono>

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

std::string Transmission::ReadAnswer(unsigned char end, int timeoutMs)
{
    std::string answer;
    if (!IsGoing())
        return answer;
    const auto deadline = PauseClock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[256];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - PauseClock::now())
                              .count();
        const int wait = left > 0 ? static_cast<int>(left) : 0;
        const long count = m_port->Read(buffer, sizeof buffer, wait);
        if (count <= 0)
            return answer;
        answer.append(buffer, static_cast<std::size_t>(count));
        if (answer.size() >= 2 && static_cast<unsigned char>(answer.back()) == end)
        {
            // Only the last whole message counts: an older one answered an earlier write.
            const std::size_t start = answer.find_last_of(static_cast<char>(end), answer.size() - 2);
            return start == std::string::npos ? answer : answer.substr(start + 1);
        }
        if (wait == 0 || IsInterruptionRequested())
            return answer;
    }
}

void Transmission::Fail(SendOutcome outcome)
{
    if (m_outcome == SendOutcome::Sent)
        m_outcome = outcome;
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
