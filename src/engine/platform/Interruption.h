#pragma once

// A request to end the transmission in progress at once, for a program that is told to stop
// (SIGTERM) while a send blocks its one thread. Setting it is async-signal-safe: a signal
// handler may call RequestInterruption. Once set it stays set for the rest of the run: every
// later write, pause or drain ends at once, and the port is released without waiting for the
// bytes still queued. Every wait of a send looks at it at least every kWaitSliceMs, whichever
// thread the signal reached.
void RequestInterruption();
bool IsInterruptionRequested();

// The longest a wait of a send lasts before it looks at the request again.
constexpr int kWaitSliceMs = 100;
