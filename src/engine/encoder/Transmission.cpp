#include "engine/encoder/Transmission.h"

#include <chrono>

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
        const long count = std::visit(
            [&](auto& port) { return port.Read(buffer, sizeof buffer, wait); }, m_port);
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
        const PortWriteStatus drained = std::visit([](auto& port) { return port.Close(); }, m_port);
        if (m_outcome == SendOutcome::Sent)
            m_outcome = ToOutcome(drained);
    }
    return m_outcome;
}
