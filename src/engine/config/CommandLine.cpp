#include "engine/config/CommandLine.h"

#include "engine/feed/NowPlayingSourceName.h"

#ifndef TELVIO_VERSION
#error "the build gives the program's version as TELVIO_VERSION"
#endif

const std::vector<CommandOption>& RunOptions()
{
    static const std::vector<CommandOption> s_options{
        {"charset", "latin1|rds",
         "character set of the texts sent to the encoder: latin1 or rds (overrides the charset "
         "setting for this run)"},
        {"now-playing", "SOURCE",
         "the now-playing file to watch, or a status page (http:// or https://) or listener "
         "(listen:udp:HOST:PORT, listen:tcp:HOST:PORT) to take titles from (overrides the "
         "nowplaying setting for this run; the host program is then not needed)"},
        {"protocol", "pcs|pira|uecp",
         "the encoder's protocol: pcs (PCS-Electronics frames), pira (PIRA command lines) or "
         "uecp (the EBU's UECP frames); overrides the protocol setting for this run"},
    };
    return s_options;
}

const std::vector<CommandOption>& ProgramOptions()
{
    static const std::vector<CommandOption> s_options = [] {
        std::vector<CommandOption> options = RunOptions();
        options.insert(options.end(), {
            {"unattended", nullptr,
             "report failed automatic sends in the status bar and the system log, and retry "
             "them, instead of showing a message box"},
            {"rtplus", nullptr,
             "tag the artist and title of fed titles in the RadioText for RadioText Plus "
             "receivers (PIRA only)"},
            {"help", nullptr, "show this help and exit"},
            {"version", nullptr, "show the program's version and exit"},
            {"report-startup", nullptr,
             "print what the start found (language, catalog, help book) once the window is up, "
             "for checking an installation"},
        });
        return options;
    }();
    return s_options;
}

void DescribeOptions(wxCmdLineParser& parser, const std::vector<CommandOption>& options)
{
    // Long options only, written "--name=value": the programs have no short ones.
    parser.SetSwitchChars("-");
    parser.EnableLongOptions();
    for (const CommandOption& option : options)
    {
        if (option.valueName)
            parser.AddLongOption(option.name, option.help);
        else
            // "help" is the toolkit's own: the parser answers it with the usage.
            parser.AddLongSwitch(option.name, option.help,
                                 wxString(option.name) == "help" ? wxCMD_LINE_OPTION_HELP : 0);
    }
}

void DescribeCommandLine(wxCmdLineParser& parser)
{
    DescribeOptions(parser, ProgramOptions());
}

CommandLineAction ReadCommandLine(const wxCmdLineParser& parser, CommandLineOptions& options,
                                  wxString& error)
{
    if (parser.Found("version"))
        return CommandLineAction::ShowVersion;
    if (!ReadRunOptions(parser, options, error))
        return CommandLineAction::Refuse;
    options.unattended = parser.Found("unattended");
    options.rtPlus = parser.Found("rtplus");
    options.reportStartup = parser.Found("report-startup");
    return CommandLineAction::Start;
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

    wxString protocol;
    if (parser.Found("protocol", &protocol))
    {
        options.protocol = ProtocolFromName(protocol);
        if (!options.protocol)
        {
            error = "--protocol must be pcs, pira or uecp, not \"" + protocol + "\"";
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
        std::string reason;
        if (!ParseNowPlayingSourceName(std::string(nowPlaying.utf8_str()), &reason))
        {
            error = "--now-playing must be " + wxString::FromUTF8(reason) + ", not \"" +
                    nowPlaying + "\"";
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
    if (options.protocol)
        settings.protocol = *options.protocol;
    if (options.unattended)
        settings.unattended = true;
    if (options.rtPlus)
        settings.feedFormat.rtPlus = true;
    return settings;
}

wxString VersionText()
{
    return "Telvio " TELVIO_VERSION;
}
