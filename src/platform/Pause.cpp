#include "platform/Pause.h"

#include <wx/utils.h>

namespace
{
void SleepMilliseconds(unsigned long milliseconds)
{
    wxMilliSleep(milliseconds);
}

PauseFunction s_pause = SleepMilliseconds;
}

void PauseMilliseconds(unsigned long milliseconds)
{
    s_pause(milliseconds);
}

PauseFunction SetPauseFunction(PauseFunction pause)
{
    PauseFunction previous = s_pause;
    s_pause = pause ? pause : SleepMilliseconds;
    return previous;
}
