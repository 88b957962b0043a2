#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// The resident memory of a process, in KiB, from /proc/PROCESS/status ("self" for this one);
// -1 when it cannot be read.
inline long ResidentKibibytes(const std::string& process = "self")
{
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}
