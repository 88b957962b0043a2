#pragma once

#include <optional>
#include <vector>

#include <wx/cmdline.h>
#include <wx/string.h>

#include "engine/config/CommandLineAnswer.h"
#include "engine/config/CommandOption.h"
#include "engine/encoder/EncoderProtocol.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/settings/Settings.h"

#include "engine/config/ExitStatus.h"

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

// Every option the window accepts, long ones only, written "--name=value": the one table that
// the parser, --help and the manual page's OPTIONS section are made from.
const std::vector<CommandOption>& ProgramOptions();

// The options every front end shares (--charset, --now-playing), at the head of each
// program's table.
const std::vector<CommandOption>& RunOptions();

// A program's option table for the toolkit's parser.
void DescribeOptions(wxCmdLineParser& parser, const std::vector<CommandOption>& options);

// ProgramOptions() for the toolkit's parser.
void DescribeCommandLine(wxCmdLineParser& parser);

// Reads a command line the parser accepted, checking the values it cannot check itself; on
// Refuse, error holds the message for standard error.
CommandLineAction ReadCommandLine(const wxCmdLineParser& parser, CommandLineOptions& options,
                                  wxString& error);

// Reads the options of RunOptions(); false with the message in error for a value they refuse.
bool ReadRunOptions(const wxCmdLineParser& parser, CommandLineOptions& options, wxString& error);

// The settings of this run: the stored ones with the command line's on top.
Settings ApplyCommandLine(Settings settings, const CommandLineOptions& options);

// "Telvio 1.1": the name and the version the program was built as.
wxString VersionText();
