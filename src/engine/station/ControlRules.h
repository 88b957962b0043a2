#pragma once

// What the control rules look at, always the current values.
struct WindowMode
{
    bool connected = false;  // a "Connect" succeeded and no "Disconnect" followed
    bool songMode = false;   // "Send the current song" is ticked
    bool songToPs = false;   // "Send to PS" is selected (else "Send to RT")
};

// The controls whose enabled state follows the mode; the window maps its identifiers to them.
// The PS mode's radio buttons, "Connect" (whose label alone changes) and the rest are left as
// they are.
enum class RuledControl
{
    PsText,
    RtText,
    SendPs,
    SendRt,
    StaticText,
    Protocol,
    ComPort,
};

// Whether the control is enabled in this mode.
bool IsControlEnabled(RuledControl control, const WindowMode& mode);
