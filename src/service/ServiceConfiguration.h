#pragma once

#include <optional>

#include <wx/string.h>

#include "engine/config/RunConfiguration.h"
#include "engine/platform/HostLookup.h"

// Reads the configuration file at path (the window's keys) with this run's options on top,
// and checks what the service cannot run without: a readable file, a port, a known protocol
// and character set, and a now-playing file. On a refusal, error names the key and the file.
std::optional<RunConfiguration> LoadServiceConfiguration(const wxString& path,
                                                         const CommandLineOptions& options,
                                                         const HostInstallation& host,
                                                         wxString& error);
