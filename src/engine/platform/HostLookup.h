#pragma once

#include <cstddef>
#include <optional>

#include <wx/string.h>

// The host playout program, Aircue, records itself in Melvank/Aircue.conf under the XDG
// configuration folders ($XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS); the first file found wins.

// Path of that file, empty when the host is not installed.
wxString FindHostConfigFile();

// What one look at the host's installation finds.
struct HostInstallation
{
    wxString configFile;                  // empty: not installed
    std::optional<wxString> workingDir;   // expanded; none when unreadable or not recorded

    bool IsInstalled() const { return !configFile.empty(); }
};

// The largest host file read, as for the settings file: anything larger is no configuration.
constexpr std::size_t kMaxHostConfigBytes = 1024 * 1024;

// Finds and reads the host's file once; its "WorkingDir" with environment references expanded.
// The file is only ever read, and only when it is a regular file (a link followed) of at most
// kMaxHostConfigBytes: anything else leaves the working folder unknown, without waiting.
HostInstallation LookUpHost();
