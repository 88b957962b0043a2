#pragma once

// What the control rules look at, always the current values.
struct WindowMode
{
    bool polling = false;    // the poll timer runs
    bool connected = false;  // a "Connect" succeeded and no "Disconnect" followed
    bool songMode = false;   // "Send the current song" is ticked
    bool songToPs = false;   // "Send to PS" is selected (else "Send to RT")
};

enum class EnableRule
{
    Untouched,
    Enabled,
    Disabled
};

// Whether the control with this identifier is enabled in this mode. The radio buttons of the
// PS mode and the "Connect" button (whose label alone changes) are left untouched.
EnableRule GetEnableRule(int controlId, const WindowMode& mode);
