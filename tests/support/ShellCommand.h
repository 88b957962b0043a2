#pragma once

#include <string>

// Runs a shell command line; returns its exit status (-1 when it did not exit) and what it
// printed on standard output and standard error.
int RunCommand(const std::string& command, std::string& output);
