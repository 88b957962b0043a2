#include "service/ServiceConfiguration.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "engine/encoder/EncoderProtocol.h"
#include "engine/feed/FeedSkip.h"
#include "engine/settings/SettingsFile.h"

namespace
{
// A stored text that is present but names nothing the program knows.
bool IsPresentAndUnknown(wxConfigBase& store, const wxString& key,
                         bool (*isKnown)(const wxString&), wxString& value)
{
    return store.Read(key, &value) && !isKnown(value.Strip(wxString::both));
}

bool IsKnownProtocol(const wxString& text)
{
    long index = -1;
    return text.ToLong(&index) && ProtocolFromChoiceIndex(index).has_value();
}

bool IsKnownCharset(const wxString& text)
{
    return CharsetFromName(text).has_value();
}
}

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

    wxString value;
    if (IsPresentAndUnknown(*store, "protocol", IsKnownProtocol, value))
    {
        error = wxString::Format("protocol in %s must be 0 (PCS Electronics), 1 (PIRA) or "
                                 "2 (UECP), not \"%s\"",
                                 path, value);
        return std::nullopt;
    }
    if (IsPresentAndUnknown(*store, "charset", IsKnownCharset, value))
    {
        error = wxString::Format("charset in %s must be latin1 or rds, not \"%s\"", path, value);
        return std::nullopt;
    }

    RunConfiguration run = MakeRunConfiguration(ReadSettings(*store), options, host);
    // A bad identity would go on air, a bad UECP key reach no encoder: refused, not guessed.
    if (!run.settings.problems.empty())
    {
        const SettingProblem& problem = run.settings.problems.front();
        error = wxString::Format("%s in %s must be %s, not \"%s\"", problem.key, path,
                                 problem.rule, problem.value);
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
    // A filter expression that does not compile would let adverts on air: refused like any
    // other bad key.
    FeedSkipFilter skip;
    if (const std::optional<FeedSkipError> skipError = skip.Compile(run.settings.feedFormat.skip))
    {
        error = DescribeFeedSkipError(*skipError) + " (in " + path + ")";
        return std::nullopt;
    }
    return run;
}
