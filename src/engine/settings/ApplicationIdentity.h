#pragma once

class wxAppConsole;

// Names the program to the toolkit ("Melvank", "Telvio") and asks for the XDG file layout.
// Must come before the settings object is first used: the names and the layout place
// Telvio.conf.
void SetApplicationIdentity(wxAppConsole& app);
