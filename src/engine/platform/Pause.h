#pragma once

#include <chrono>

// The blocking pause between protocol writes. Tests that check bytes rather than pacing swap
// in a shorter pause; the pacing itself is checked against the real one.
using PauseFunction = void (*)(unsigned long milliseconds);

using PauseClock = std::chrono::steady_clock;

// Sleeps until the deadline on the monotonic clock (at once when it has passed), so a series of
// pauses keeps to its schedule however long each sleep overshoots. A swapped-in pause is called
// with the length the caller asked for instead.
void PauseUntil(PauseClock::time_point deadline, unsigned long milliseconds);

// Installs another pause and returns the one it replaces; null restores the real pause.
PauseFunction SetPauseFunction(PauseFunction pause);
