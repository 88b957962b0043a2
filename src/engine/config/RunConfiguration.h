#pragma once

#include <vector>

#include <wx/config.h>
#include <wx/string.h>

#include "engine/config/CommandLine.h"
#include "engine/platform/HostLookup.h"
#include "engine/settings/Settings.h"

// Everything a start decides before the first window or send, made once: the stored settings
// with this run's command line on top, what the host lookup found, and the now-playing file
// that follows from them. Both front ends and the station controller take it as it is.
struct RunConfiguration
{
    Settings settings;            // as stored, with the command line's values for this run
    CommandLineOptions commandLine;
    HostInstallation host;
    wxString nowPlayingPath;      // empty: no file to watch
    // The stored keys whose values could not be used (their defaults stand in the settings):
    // the window says so, the service refuses to start.
    std::vector<SettingProblem> problems;

    // A named now-playing file stands in for the host's: the host is then not needed.
    bool HasNowPlayingSource() const { return !settings.nowPlaying.empty() || host.IsInstalled(); }
};

// The now-playing file: the one named, else the host's CurrentSong.txt. A host that records no
// readable working folder still gets the file name: the path then points at the root folder,
// where the monitor polls in vain.
wxString ResolveNowPlayingPath(const wxString& named, const HostInstallation& host);

// Reads the store once and looks the host up once.
RunConfiguration MakeRunConfiguration(wxConfigBase& store, const CommandLineOptions& commandLine);

// The same from parts already read: the stored settings with their problems, the command line
// and the host. Decides the precedence: the command line wins for this run, a named
// now-playing file wins over the host's.
RunConfiguration MakeRunConfiguration(const SettingsReading& stored,
                                      const CommandLineOptions& commandLine,
                                      const HostInstallation& host);
