#pragma once

#include <wx/string.h>

// Opens url in the user's web browser without waiting for it: the first command of the BROWSER
// environment variable that can be started (see BrowserCommandsFor), else the desktop's way
// (its handler for web pages, then xdg-open). False when nothing could be started.
bool OpenInWebBrowser(const wxString& url);
