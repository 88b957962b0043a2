#include "engine/platform/Pause.h"

#include "engine/platform/Interruption.h"

#include <cerrno>
#include <ctime>

#include <wx/utils.h>

namespace
{
void SleepMilliseconds(unsigned long milliseconds)
{
    wxMilliSleep(milliseconds);
}

PauseFunction s_pause = SleepMilliseconds;
}

void PauseUntil(PauseClock::time_point deadline, unsigned long milliseconds)
{
    if (s_pause != SleepMilliseconds)
    {
        s_pause(milliseconds);
        return;
    }
    // In slices, so a stop request reaches a pause on a worker thread, which the signal does
    // not interrupt, within one slice.
    const PauseClock::duration slice = std::chrono::milliseconds(kWaitSliceMs);
    while (!IsInterruptionRequested())
    {
        const PauseClock::time_point now = PauseClock::now();
        if (now >= deadline)
            return;
        const PauseClock::time_point wake = deadline - now > slice ? now + slice : deadline;
        // steady_clock is CLOCK_MONOTONIC on Linux, so its count is that clock's time.
        const auto sinceEpoch =
            std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch());
        timespec when;
        when.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1000000000);
        when.tv_nsec = static_cast<long>(sinceEpoch.count() % 1000000000);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr);
    }
}

PauseFunction SetPauseFunction(PauseFunction pause)
{
    PauseFunction previous = s_pause;
    s_pause = pause ? pause : SleepMilliseconds;
    return previous;
}
