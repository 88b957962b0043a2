#pragma once

#include <chrono>

// The deadlines of a transmission's pauses. Each pause ends a fixed time after the previous
// deadline, the first counted from when the first write started, so the time a sleep overshoots
// is taken out of the next pause instead of adding up over a send. A pause never ends before
// its own write returned: a write that ran past the deadline is followed by no sleep at all.
class PauseSchedule
{
public:
    using Clock = std::chrono::steady_clock;

    // Called at the start of every write; only the first one sets the schedule's origin.
    void NoteWriteStart(Clock::time_point now)
    {
        if (!m_started)
        {
            m_deadline = now;
            m_started = true;
        }
    }

    // The end of the next pause of the given length, the write before it having returned at
    // writeReturned. Advances the schedule.
    Clock::time_point NextPauseEnd(unsigned long milliseconds, Clock::time_point writeReturned)
    {
        if (!m_started)
            NoteWriteStart(writeReturned);
        m_deadline += std::chrono::milliseconds(milliseconds);
        return m_deadline < writeReturned ? writeReturned : m_deadline;
    }

private:
    Clock::time_point m_deadline;
    bool m_started = false;
};
