#pragma once

#include <wx/statusbr.h>

// The frame's status bar, whose first field is also its name for assistive technology: every
// change of that text, whoever sets it, changes the name, and AT-SPI announces the change.
class AccessibleStatusBar : public wxStatusBar
{
public:
    AccessibleStatusBar(wxWindow* parent, wxWindowID id, long style);

protected:
    void DoUpdateStatusText(int field) override;
};
