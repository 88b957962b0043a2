#pragma once

#include <wx/string.h>

class wxWindow;

// What assistive technology (screen readers, voice control, through AT-SPI) is told about a
// window. The toolkit has no accessibility interface of its own on GTK, so these set GTK's
// accessibility object of the native widget.
void SetAccessibleName(wxWindow* window, const wxString& name);
void SetAccessibleDescription(wxWindow* window, const wxString& description);

// Gives the window the status bar's role, so that a screen reader's "read the status bar"
// command finds it.
void SetStatusBarRole(wxWindow* window);
