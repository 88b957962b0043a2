#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/EncoderPort.h"

// A serial port as a real line has it, for tests and benchmarks: what is written waits in an
// output queue and leaves at the rate the line was set to, ten bits a byte (8N1), on the clock
// it is given. A pseudo-terminal has no such queue (its output queue always reads empty), so
// only this shows whether a sender waits for its bytes to leave. It may pass the bytes on to a
// real port as well, which then does the opening, the refusals and the bytes.
class LineSpeedPort : public EncoderPort
{
public:
    using Time = std::chrono::microseconds;  // on the clock below

    struct Clock
    {
        std::function<Time()> now;
        std::function<void(Time)> waitUntil;  // returns at that time
    };

    // One write as the line carried it.
    struct Message
    {
        std::string bytes;
        Time written;  // when the sender handed it over
        Time left;     // when its last bit left the line
    };

    // The line's whole record: every message, and when the port was closed.
    struct Record
    {
        std::vector<Message> messages;
        std::vector<Time> closes;
    };

    LineSpeedPort(Clock clock, Record& record, std::unique_ptr<EncoderPort> inner = nullptr);

    bool Open(const std::string& portName) override;
    bool IsOpen() const override { return m_open; }
    PortProblemKind CheckBeforeSend() const override;
    bool ConfigureLine(unsigned baudRate) override;
    const PortProblem& GetProblem() const override;
    PortWriteStatus Write(const void* data, std::size_t size) override;
    using EncoderPort::Write;
    PortWriteStatus WaitUntilSent() override;
    long Read(void* data, std::size_t size, int timeoutMs) override
    {
        return m_inner ? m_inner->Read(data, size, timeoutMs) : 0;
    }
    PortWriteStatus Close() override;

private:
    Clock m_clock;
    Record& m_record;
    std::unique_ptr<EncoderPort> m_inner;
    PortProblem m_problem;
    bool m_open = false;
    unsigned m_baudRate = 0;
    Time m_queueEmptyAt{0};
};

// A clock for tests that moves only when told: by a pause, or by a wait for the line.
class TestClock
{
public:
    LineSpeedPort::Clock AsLineClock();
    LineSpeedPort::Time Now() const { return m_now; }
    void Advance(LineSpeedPort::Time by) { m_now += by; }

private:
    LineSpeedPort::Time m_now{0};
};
