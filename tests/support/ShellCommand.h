#pragma once

#include <string>

// Runs a shell command line; returns its exit status (-1 when it did not exit) and what it
// printed on standard output and standard error.
int RunCommand(const std::string& command, std::string& output);

// Compiles a locale from the system's locale sources (the locales package) with the C
// library's localedef, for locale names such as "es_ES.UTF-8": as a folder <folder>/<locale>,
// which LOCPATH reads, or into the locale archive under <prefix>/usr/lib/locale. False, with
// localedef's words in output, when it could not.
bool CompileLocaleFolder(const std::string& folder, const std::string& locale,
                         std::string& output);
bool CompileLocaleIntoArchive(const std::string& prefix, const std::string& locale,
                              std::string& output);
