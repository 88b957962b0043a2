#pragma once

// The blocking pause between protocol writes. Tests that check bytes rather than pacing swap
// in a shorter pause; the pacing itself is checked against the real one.
using PauseFunction = void (*)(unsigned long milliseconds);

void PauseMilliseconds(unsigned long milliseconds);

// Installs another pause and returns the one it replaces; null restores the real pause.
PauseFunction SetPauseFunction(PauseFunction pause);
