#include "ui/ControlRules.h"

#include "ui/ControlIds.h"

namespace
{
EnableRule EnabledWhen(bool condition)
{
    return condition ? EnableRule::Enabled : EnableRule::Disabled;
}
}

EnableRule GetEnableRule(int controlId, const WindowMode& mode)
{
    // A box that the song monitor fills is closed to typing, and so is its "Send".
    const bool psFedBySong = mode.songMode && mode.songToPs;
    const bool rtFedBySong = mode.songMode && !mode.songToPs;

    switch (controlId)
    {
    case ID_PS_TEXT:
        return EnabledWhen(!psFedBySong);
    case ID_RT_TEXT:
        return EnabledWhen(!rtFedBySong);
    case ID_SEND_PS:
        return EnabledWhen(mode.connected && !psFedBySong);
    case ID_SEND_RT:
        return EnabledWhen(mode.connected && !rtFedBySong);
    case ID_STATIC_TEXT:
        return EnabledWhen(mode.songMode);
    case ID_PROTOCOL:
    case ID_COM_PORT:
        return EnabledWhen(!mode.polling);
    default:
        return EnableRule::Untouched;
    }
}
