#pragma once

class wxWindow;

// The built-in help viewer's toolbar buttons show only icons, and GTK gives a screen reader no
// name for them: each gets its tooltip's text as its accessible name.
void NameToolbarButtons(wxWindow* top);
