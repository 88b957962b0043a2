#pragma once

#include <vector>

#include <wx/cmdline.h>
#include <wx/string.h>

#include "engine/config/CommandLine.h"
#include "engine/config/CommandOption.h"

// What the service's command line sets for this run.
struct ServiceOptions
{
    wxString configPath;  // --config=FILE; empty: the user's Telvio.conf
    CommandLineOptions run;
    bool foreground = false;  // plain log lines on standard error
};

// Every option the service accepts, written "--name=value": the one table that its parser,
// --help and its manual page's OPTIONS section are made from.
const std::vector<CommandOption>& ServiceProgramOptions();

void DescribeServiceCommandLine(wxCmdLineParser& parser);

// Reads a command line the parser accepted; on Refuse, error says why.
CommandLineAction ReadServiceCommandLine(const wxCmdLineParser& parser, ServiceOptions& options,
                                         wxString& error);
