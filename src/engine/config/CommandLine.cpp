#include "config/CommandLine.h"

#ifndef TELVIO_VERSION
#error "the build gives the program's version as TELVIO_VERSION"
#endif

void DescribeCommandLine(wxCmdLineParser& parser)
{
    // Long options only, written "--name=value"; the program has no short ones.
    parser.SetSwitchChars("-");
    parser.EnableLongOptions();
    DescribeRunOptions(parser);
    parser.AddLongSwitch("unattended",
                         "report failed automatic sends in the status bar and the system log, "
                         "and retry them, instead of showing a message box");
    parser.AddLongSwitch("help", "show this help and exit", wxCMD_LINE_OPTION_HELP);
    parser.AddLongSwitch("version", "show the program's version and exit");
    parser.AddLongSwitch("report-startup",
                         "print what the start found (language, catalog, help book) once the "
                         "window is up, for checking an installation");
}

CommandLineAction ReadCommandLine(const wxCmdLineParser& parser, CommandLineOptions& options,
                                  wxString& error)
{
    if (parser.Found("version"))
        return CommandLineAction::ShowVersion;
    if (!ReadRunOptions(parser, options, error))
        return CommandLineAction::Refuse;
    options.unattended = parser.Found("unattended");
    options.reportStartup = parser.Found("report-startup");
    return CommandLineAction::Start;
}

void DescribeRunOptions(wxCmdLineParser& parser)
{
    parser.AddLongOption("charset",
                         "character set of the texts sent to the encoder: latin1 or rds "
                         "(overrides the charset setting for this run)");
    parser.AddLongOption("now-playing",
                         "the now-playing file to watch (overrides the nowplaying setting for "
                         "this run; the host program is then not needed)");
}

bool ReadRunOptions(const wxCmdLineParser& parser, CommandLineOptions& options, wxString& error)
{
    wxString charset;
    if (parser.Found("charset", &charset))
    {
        options.charset = CharsetFromName(charset);
        if (!options.charset)
        {
            error = "--charset must be latin1 or rds, not \"" + charset + "\"";
            return false;
        }
    }

    wxString nowPlaying;
    if (parser.Found("now-playing", &nowPlaying))
    {
        if (nowPlaying.empty())
        {
            error = "--now-playing needs the path of a file";
            return false;
        }
        options.nowPlaying = nowPlaying;
    }
    return true;
}

Settings ApplyCommandLine(Settings settings, const CommandLineOptions& options)
{
    if (options.charset)
        settings.charset = *options.charset;
    if (options.nowPlaying)
        settings.nowPlaying = *options.nowPlaying;
    if (options.unattended)
        settings.unattended = true;
    return settings;
}

wxString VersionText()
{
    return "Telvio " TELVIO_VERSION;
}
