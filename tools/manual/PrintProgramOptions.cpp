// Prints, from the tables the programs read, what the build writes into the manual pages, the
// help page and the example configurations:
//   (none) or telvio-options   the OPTIONS entries of telvio(1), in roff
//   telviod-options            the OPTIONS entries of telviod(8)
//   telvio-settings            the keys of Telvio.conf for telvio(1), grouped by who writes them
//   telviod-settings           the keys the service reads, for telviod(8)
//   help-settings LANGUAGE     the rows of the help page's table of keys (en or es)
//   example-telvio             a commented Telvio.conf
//   example-telviod            a commented configuration of the service
#include <cstdio>
#include <string>

#include <wx/init.h>

#include "SpanishSettingWords.h"
#include "engine/config/CommandLine.h"
#include "engine/config/ManualOptions.h"
#include "engine/config/ServiceCommandLine.h"
#include "engine/settings/SettingKeys.h"
#include "engine/settings/SettingsDocumentation.h"

namespace
{
bool Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0;
}

const char* const s_telvioHeading =
    "Telvio.conf: the settings of telvio, in ~/.config/Telvio.conf (or "
    "$XDG_CONFIG_HOME/Telvio.conf), with machine-wide defaults in /etc/Telvio.conf. One "
    "key=value line each; a line that starts with # is a comment. Each key below is shown "
    "with its default, commented out: remove the # and change the value to set it. Only "
    "charset is set, to rds, as a new installation starts.";

const char* const s_telviodHeading =
    "telviod.conf: the configuration of telviod, the service (the system service reads "
    "/etc/telvio/telviod.conf; --config names another). The keys are those of Telvio.conf; "
    "comPort must be set, and nowplaying unless Aircue is installed. One key=value line each; "
    "a line that starts with # is a comment. Each key below is shown with its default, "
    "commented out; only charset is set, to rds, which receivers show accents right with "
    "(without the key the service sends latin1). A value the service cannot use stops it "
    "from starting (exit status 78), "
    "naming the key.";
}

int main(int argc, char** argv)
{
    wxInitializer toolkit;  // the table's strings are the toolkit's
    const std::string what = argc > 1 ? argv[1] : "telvio-options";
    if (what == "telvio-options")
        return Print(FormatManualOptions(ProgramOptions(), '=')) ? 0 : 1;
    if (what == "telviod-options")
        return Print(FormatManualOptions(ServiceProgramOptions(), '=')) ? 0 : 1;
    if (what == "telvio-settings")
        return Print(FormatManualSettings(SettingKeys(), true)) ? 0 : 1;
    if (what == "telviod-settings")
        return Print(FormatManualSettings(ServiceSettingKeys(), false)) ? 0 : 1;
    if (what == "example-telvio")
        return Print(FormatExampleConfiguration(SettingKeys(), s_telvioHeading)) ? 0 : 1;
    if (what == "example-telviod")
        return Print(FormatExampleConfiguration(ServiceSettingKeys(), s_telviodHeading)) ? 0 : 1;
    if (what == "help-settings" && argc > 2 && std::string(argv[2]) == "en")
        return Print(FormatSettingsHelpRows(SettingKeys(), EnglishWords)) ? 0 : 1;
    if (what == "help-settings" && argc > 2 && std::string(argv[2]) == "es")
    {
        for (const SettingKey& key : SettingKeys())
            if (!SpanishWords(key))
            {
                std::fprintf(stderr, "the key %s has no Spanish words\n", key.name);
                return 1;
            }
        return Print(FormatSettingsHelpRows(SettingKeys(),
                                            [](const SettingKey& key)
                                            { return *SpanishWords(key); }))
                   ? 0
                   : 1;
    }
    std::fprintf(stderr, "unknown request: %s\n", what.c_str());
    return 2;
}
