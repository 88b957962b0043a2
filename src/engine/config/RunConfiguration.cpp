#include "engine/config/RunConfiguration.h"

wxString ResolveNowPlayingPath(const wxString& named, const HostInstallation& host)
{
    if (!named.empty())
        return named;
    if (!host.IsInstalled())
        return wxString();
    return host.workingDir.value_or(wxString()) + "/CurrentSong.txt";
}

RunConfiguration MakeRunConfiguration(wxConfigBase& store, const CommandLineOptions& commandLine)
{
    return MakeRunConfiguration(ReadSettings(store), commandLine, LookUpHost());
}

RunConfiguration MakeRunConfiguration(const Settings& stored,
                                      const CommandLineOptions& commandLine,
                                      const HostInstallation& host)
{
    RunConfiguration run;
    run.settings = ApplyCommandLine(stored, commandLine);
    run.commandLine = commandLine;
    run.host = host;
    run.nowPlayingPath = ResolveNowPlayingPath(run.settings.nowPlaying, host);
    return run;
}
