#pragma once

#include <wx/string.h>

// The box that says the settings file at path is there but could not be read, so the program
// runs with the default settings.
void ShowSettingsNotRead(const wxString& path);
