#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// A helper program (window manager, notification area, input tool) started for one test and
// ended with it. Its output is discarded; what the test needs to know is whether it runs.
class BackgroundProgram
{
public:
    BackgroundProgram() = default;
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    ~BackgroundProgram() { Stop(); }

    // Starts args[0] (a full path) with the test's environment; false when it cannot be spawned.
    bool Start(const std::vector<std::string>& args);

    // True when the program was started and is still running after `settleMs`: a helper that
    // fails at start-up (twm without fonts, trayer without a display) exits within that time.
    bool KeepsRunning(int settleMs = 300);

    void Stop();

private:
    pid_t m_pid = -1;
};

// The full path of a program on PATH; empty when it is not installed.
std::string FindProgramOnPath(const std::string& program);
