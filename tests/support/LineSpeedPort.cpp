#include "support/LineSpeedPort.h"

#include <algorithm>

LineSpeedPort::LineSpeedPort(Clock clock, Record& record, std::unique_ptr<EncoderPort> inner)
    : m_clock(std::move(clock)), m_record(record), m_inner(std::move(inner))
{
}

bool LineSpeedPort::Open(const std::string& portName)
{
    m_problem = PortProblem();
    m_problem.device = portName;
    m_open = !m_inner || m_inner->Open(portName);
    m_queueEmptyAt = m_clock.now();
    return m_open;
}

PortProblemKind LineSpeedPort::CheckBeforeSend() const
{
    return m_inner ? m_inner->CheckBeforeSend() : PortProblemKind::None;
}

bool LineSpeedPort::ConfigureLine(unsigned baudRate)
{
    m_baudRate = baudRate;
    return !m_inner || m_inner->ConfigureLine(baudRate);
}

const PortProblem& LineSpeedPort::GetProblem() const
{
    return m_inner ? m_inner->GetProblem() : m_problem;
}

PortWriteStatus LineSpeedPort::Write(const void* data, std::size_t size)
{
    const Time now = m_clock.now();
    // Bytes queue behind those still waiting; each takes ten bit times.
    const Time start = std::max(now, m_queueEmptyAt);
    const auto bits = static_cast<long long>(size) * 10;
    m_queueEmptyAt = start + Time(m_baudRate > 0 ? bits * 1000000 / m_baudRate : 0);
    m_record.messages.push_back(
        {std::string(static_cast<const char*>(data), size), now, m_queueEmptyAt});
    return m_inner ? m_inner->Write(data, size) : PortWriteStatus::Done;
}

PortWriteStatus LineSpeedPort::WaitUntilSent()
{
    const PortWriteStatus inner = m_inner ? m_inner->WaitUntilSent() : PortWriteStatus::Done;
    if (m_clock.now() < m_queueEmptyAt)
        m_clock.waitUntil(m_queueEmptyAt);
    return inner;
}

PortWriteStatus LineSpeedPort::Close()
{
    if (!m_open)
        return PortWriteStatus::Done;
    const PortWriteStatus drained = WaitUntilSent();
    m_record.closes.push_back(m_clock.now());
    m_open = false;
    const PortWriteStatus closed = m_inner ? m_inner->Close() : PortWriteStatus::Done;
    return drained != PortWriteStatus::Done ? drained : closed;
}

LineSpeedPort::Clock TestClock::AsLineClock()
{
    return {[this] { return m_now; },
            [this](LineSpeedPort::Time at) { m_now = std::max(m_now, at); }};
}
