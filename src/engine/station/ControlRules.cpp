#include "engine/station/ControlRules.h"

bool IsControlEnabled(RuledControl control, const WindowMode& mode)
{
    // A box that the song monitor fills is closed to typing, and so is its "Send".
    const bool psFedBySong = mode.songMode && mode.songToPs;
    const bool rtFedBySong = mode.songMode && !mode.songToPs;

    switch (control)
    {
    case RuledControl::PsText:
        return !psFedBySong;
    case RuledControl::RtText:
        return !rtFedBySong;
    case RuledControl::SendPs:
        return mode.connected && !psFedBySong;
    case RuledControl::SendRt:
        return mode.connected && !rtFedBySong;
    case RuledControl::StaticText:
        return mode.songMode;
    case RuledControl::Protocol:
    case RuledControl::ComPort:
        break;
    }
    return !mode.connected;
}
