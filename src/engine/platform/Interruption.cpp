#include "engine/platform/Interruption.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t s_interrupted = 0;
}

void RequestInterruption()
{
    s_interrupted = 1;
}

bool IsInterruptionRequested()
{
    return s_interrupted != 0;
}
