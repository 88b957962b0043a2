#include "engine/config/ServiceCommandLine.h"

const std::vector<CommandOption>& ServiceProgramOptions()
{
    static const std::vector<CommandOption> s_options = [] {
        std::vector<CommandOption> options{
            {"config", "FILE",
             "the configuration file to read (the same keys as Telvio.conf); without it, the "
             "user's Telvio.conf"},
        };
        options.insert(options.end(), RunOptions().begin(), RunOptions().end());
        options.insert(options.end(), {
            {"foreground", nullptr,
             "write plain log lines on standard error instead of the system log"},
            {"help", nullptr, "show this help and exit"},
            {"version", nullptr, "show the program's version and exit"},
        });
        return options;
    }();
    return s_options;
}

void DescribeServiceCommandLine(wxCmdLineParser& parser)
{
    DescribeOptions(parser, ServiceProgramOptions());
}

CommandLineAction ReadServiceCommandLine(const wxCmdLineParser& parser, ServiceOptions& options,
                                         wxString& error)
{
    if (parser.Found("version"))
        return CommandLineAction::ShowVersion;
    if (!ReadRunOptions(parser, options.run, error))
        return CommandLineAction::Refuse;
    if (parser.Found("config", &options.configPath) && options.configPath.empty())
    {
        error = "--config needs the path of a file";
        return CommandLineAction::Refuse;
    }
    options.foreground = parser.Found("foreground");
    // Nobody is there to answer a box: failures are always logged and retried.
    options.run.unattended = true;
    return CommandLineAction::Start;
}
