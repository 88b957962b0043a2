#include "service/ServiceCommandLine.h"

void DescribeServiceCommandLine(wxCmdLineParser& parser)
{
    parser.SetSwitchChars("-");
    parser.EnableLongOptions();
    parser.AddLongOption("config",
                         "the configuration file to read (the same keys as Telvio.conf); "
                         "without it, the user's Telvio.conf");
    DescribeRunOptions(parser);
    parser.AddLongSwitch("foreground",
                         "write plain log lines on standard error instead of the system log");
    parser.AddLongSwitch("help", "show this help and exit", wxCMD_LINE_OPTION_HELP);
    parser.AddLongSwitch("version", "show the program's version and exit");
}

ServiceCommandLineAction ReadServiceCommandLine(const wxCmdLineParser& parser,
                                                ServiceOptions& options, wxString& error)
{
    if (parser.Found("version"))
        return ServiceCommandLineAction::ShowVersion;
    if (!ReadRunOptions(parser, options.run, error))
        return ServiceCommandLineAction::Refuse;
    if (parser.Found("config", &options.configPath) && options.configPath.empty())
    {
        error = "--config needs the path of a file";
        return ServiceCommandLineAction::Refuse;
    }
    options.foreground = parser.Found("foreground");
    // Nobody is there to answer a box: failures are always logged and retried.
    options.run.unattended = true;
    return ServiceCommandLineAction::Start;
}
