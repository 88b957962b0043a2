#pragma once

#include <wx/cmdline.h>
#include <wx/string.h>

#include "engine/config/CommandLine.h"

// The status of a configuration the service cannot run with (sysexits.h's EX_CONFIG): the
// service manager is told not to start it again until someone mends the file.
constexpr int kBadConfigurationStatus = 78;

// What the service's command line sets for this run.
struct ServiceOptions
{
    wxString configPath;  // --config=FILE; empty: the user's Telvio.conf
    CommandLineOptions run;
    bool foreground = false;  // plain log lines on standard error
};

enum class ServiceCommandLineAction
{
    Start,
    ShowVersion,
    Refuse,  // error says why; the status is kBadCommandLineStatus
};

void DescribeServiceCommandLine(wxCmdLineParser& parser);

ServiceCommandLineAction ReadServiceCommandLine(const wxCmdLineParser& parser,
                                                ServiceOptions& options, wxString& error);
