#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "support/ProgramSpawn.h"  // EnvironmentWith, for the environment a test starts a program with

// A program under test started as its own process with its standard output on a pipe, so that
// the test reads what it prints; ended (SIGTERM) with the object.
class ChildProgram
{
public:
    ChildProgram() = default;
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram() { Stop(); }

    // Starts args[0] (a full path) with exactly this environment ("NAME=value" entries). With
    // withStandardError, what it writes to standard error is read as output too.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               bool withStandardError = false);

    // The next line of output without its newline; false at the end of output or time.
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout);

    // The exit status once the program has ended on its own (128 + signal when a signal ended
    // it), or -1 when it still runs after the timeout.
    int ExitStatus(std::chrono::milliseconds timeout);

    void Stop();

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

// Runs xdotool with these arguments until it succeeds or the time is up; its output, or nothing
// when it never succeeded (or is not installed).
std::optional<std::string> XdotoolOutput(const std::vector<std::string>& args,
                                         std::chrono::seconds timeout);

inline bool XdotoolSucceeds(const std::vector<std::string>& args, std::chrono::seconds timeout)
{
    return XdotoolOutput(args, timeout).has_value();
}

// Success when an X display is set, xdotool is installed and it reaches the display; otherwise
// a failure that names what is missing. The checks every test that drives a window needs first.
testing::AssertionResult XdotoolReachesTheDisplay();
