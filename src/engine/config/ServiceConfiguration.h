#pragma once

#include <optional>

#include <wx/string.h>

#include "engine/config/RunConfiguration.h"
#include "engine/platform/HostLookup.h"

// Reads the configuration file at path (the window's keys) once, with this run's options on
// top, and checks it (CheckServiceConfiguration). A file that cannot be read is refused too.
std::optional<RunConfiguration> LoadServiceConfiguration(const wxString& path,
                                                         const CommandLineOptions& options,
                                                         const HostInstallation& host,
                                                         wxString& error);

// What the service cannot run with: a key of its own whose value cannot be used (every one is
// named, a line each), no port, or no now-playing file. On a refusal, error names the keys and
// the file.
std::optional<RunConfiguration> CheckServiceConfiguration(const RunConfiguration& run,
                                                          const wxString& path, wxString& error);
