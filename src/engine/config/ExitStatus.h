#pragma once

// The exit status of a command line a program refuses (an unknown option, a bad value).
constexpr int kBadCommandLineStatus = 2;

// The status of a configuration the service cannot run with (sysexits.h's EX_CONFIG): the
// service manager is told not to start it again until someone mends the file.
constexpr int kBadConfigurationStatus = 78;
