#pragma once

#include <optional>
#include <vector>

#include <wx/cmdline.h>
#include <wx/string.h>

#include "engine/config/CommandOption.h"
#include "engine/encoder/EncoderProtocol.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/settings/Settings.h"

// The exit status of a command line the program refuses (an unknown option, a bad value).
constexpr int kBadCommandLineStatus = 2;

// What the command line sets for this run only; it wins over Telvio.conf and is never saved.
struct CommandLineOptions
{
    std::optional<TextCharset> charset;   // --charset=latin1|rds
    std::optional<wxString> nowPlaying;   // --now-playing=FILE
    std::optional<EncoderProtocol> protocol;  // --protocol=pcs|pira|uecp
    bool unattended = false;              // --unattended
    bool rtPlus = false;                  // --rtplus
    bool reportStartup = false;           // --report-startup
};

// What the program does with a parsed command line.
enum class CommandLineAction
{
    Start,        // open the window with the options read
    ShowVersion,  // print VersionText() and end
    Refuse,       // print the error and end with kBadCommandLineStatus
};

// Every option the program accepts, long ones only, written "--name=value": the one table that
// the parser, --help and the manual page's OPTIONS section are made from.
const std::vector<CommandOption>& ProgramOptions();

// ProgramOptions() for the toolkit's parser.
void DescribeCommandLine(wxCmdLineParser& parser);

// Reads a command line the parser accepted, checking the values it cannot check itself; on
// Refuse, error holds the message for standard error.
CommandLineAction ReadCommandLine(const wxCmdLineParser& parser, CommandLineOptions& options,
                                  wxString& error);

// The options every front end shares (--charset, --now-playing, --protocol), for a program's own table,
// and their reading; false with the message in error for a value they refuse.
bool IsRunOption(const CommandOption& option);
void DescribeRunOptions(wxCmdLineParser& parser);
bool ReadRunOptions(const wxCmdLineParser& parser, CommandLineOptions& options, wxString& error);

// The settings of this run: the stored ones with the command line's on top.
Settings ApplyCommandLine(Settings settings, const CommandLineOptions& options);

// "Telvio 1.1": the name and the version the program was built as.
wxString VersionText();
