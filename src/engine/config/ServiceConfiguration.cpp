#include "engine/config/ServiceConfiguration.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include <wx/arrstr.h>

#include "engine/settings/SettingKeys.h"
#include "engine/settings/SettingsFile.h"

std::optional<RunConfiguration> LoadServiceConfiguration(const wxString& path,
                                                         const CommandLineOptions& options,
                                                         const HostInstallation& host,
                                                         wxString& error)
{
    const std::string bytes(path.fn_str());
    if (access(bytes.c_str(), R_OK) != 0)
    {
        error = wxString::Format("cannot read the configuration file %s: %s", path,
                                 std::strerror(errno));
        return std::nullopt;
    }
    SettingsFileState state;
    std::unique_ptr<wxFileConfig> store = OpenSettingsFile(path, state);
    if (state != SettingsFileState::Read)
    {
        error = wxString::Format("cannot read the configuration file %s", path);
        return std::nullopt;
    }

    return CheckServiceConfiguration(
        MakeRunConfiguration(ReadSettingsAndProblems(*store), options, host), path, error);
}

std::optional<RunConfiguration> CheckServiceConfiguration(const RunConfiguration& run,
                                                          const wxString& path, wxString& error)
{
    // Every key that cannot be used, one line each: a filter expression that does not compile
    // would let adverts on air, a bad delay would put nonsense into every frame.
    wxArrayString refusals;
    for (const SettingProblem& problem : run.problems)
    {
        const SettingKey* key = FindSettingKey(problem.key);
        if (key && key->service)
            refusals.push_back(DescribeSettingProblemInFile(problem, path));
    }
    if (!refusals.empty())
    {
        error = wxJoin(refusals, '\n', '\0');
        return std::nullopt;
    }
    if (run.settings.comPort.empty())
    {
        error = wxString::Format("comPort is not set in %s: the service needs the encoder's "
                                 "serial port",
                                 path);
        return std::nullopt;
    }
    if (!run.HasNowPlayingSource())
    {
        error = wxString::Format("nowplaying is not set in %s and no playout host is "
                                 "installed: the service has no now-playing file to watch",
                                 path);
        return std::nullopt;
    }
    return run;
}
