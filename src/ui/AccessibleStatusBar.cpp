#include "ui/AccessibleStatusBar.h"

#include "ui/AccessibleNames.h"

AccessibleStatusBar::AccessibleStatusBar(wxWindow* parent, wxWindowID id, long style)
    : wxStatusBar(parent, id, style)
{
    SetStatusBarRole(this);
    // ATK announces no change when a name is set for the first time, so the bar starts out
    // named, with its empty text; "Connected", the first text, is then a change.
    SetAccessibleName(this, wxEmptyString);
}

void AccessibleStatusBar::DoUpdateStatusText(int field)
{
    wxStatusBar::DoUpdateStatusText(field);
    if (field == 0)
        SetAccessibleName(this, GetStatusText(0));
}
