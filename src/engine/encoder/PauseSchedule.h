#pragma once

#include <chrono>

// The deadlines of a transmission's pauses. A pause is silence on the line: it counts from when
// its write has left the line, never from when the write was queued, so the time on the wire
// is added to the schedule instead of being taken out of the pause. Each deadline is the
// previous one plus the time the write took to leave plus the pause; so the time a sleep
// overshoots, which delays the next write, is taken out of the next pause instead of adding up
// over a send. A pause never ends before its own write has left: no sleep at all then.
class PauseSchedule
{
public:
    using Clock = std::chrono::steady_clock;

    // Called at the start of every write.
    void NoteWriteStart(Clock::time_point now)
    {
        if (!m_started)
        {
            m_deadline = now;
            m_started = true;
        }
        m_writeStart = now;
    }

    // The end of the next pause of the given length, the write before it having left the line
    // at writeLeft. Advances the schedule.
    Clock::time_point NextPauseEnd(unsigned long milliseconds, Clock::time_point writeLeft)
    {
        if (!m_started)
            NoteWriteStart(writeLeft);
        const Clock::duration onTheWay =
            writeLeft > m_writeStart ? writeLeft - m_writeStart : Clock::duration::zero();
        m_deadline += onTheWay + std::chrono::milliseconds(milliseconds);
        m_writeStart = writeLeft;
        return m_deadline < writeLeft ? writeLeft : m_deadline;
    }

private:
    Clock::time_point m_deadline;
    Clock::time_point m_writeStart;
    bool m_started = false;
};
