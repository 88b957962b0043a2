#include "engine/platform/Interruption.h"

#include <atomic>

namespace
{
// Set from a signal handler and read by every worker thread: only a lock-free atomic is both
// safe in the handler and seen across threads.
std::atomic<bool> s_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag must be lock-free");
}

void RequestInterruption()
{
    s_interrupted.store(true);
}

bool IsInterruptionRequested()
{
    return s_interrupted.load();
}
