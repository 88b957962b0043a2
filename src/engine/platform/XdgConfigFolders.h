#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The configuration folders of the XDG Base Directory rules. Only absolute paths count: an
// unset, empty or relative value means the default, never a folder below the current one.

// $XDG_CONFIG_HOME, else ~/.config.
wxString GetUserConfigFolder();

// The folders of $XDG_CONFIG_DIRS in their order, else /etc/xdg.
wxArrayString GetSystemConfigFolders();
