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
    return MakeRunConfiguration(ReadSettingsAndProblems(store), commandLine, LookUpHost());
}

RunConfiguration MakeRunConfiguration(const SettingsReading& stored,
                                      const CommandLineOptions& commandLine,
                                      const HostInstallation& host)
{
    RunConfiguration run;
    run.settings = ApplyCommandLine(stored.settings, commandLine);
    run.problems = stored.problems;
    run.commandLine = commandLine;
    run.host = host;
    run.nowPlayingPath = ResolveNowPlayingPath(run.settings.nowPlaying, host);
    return run;
}
