#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Prints a run of identical lines once: the first goes out at once, the rest are counted and
// the count follows when the run ends ("  ... (repeated 999999 more times)"). A megabyte of
// zero bytes is then three lines, not a million, and nothing new is held back.
class RepeatedLines
{
public:
    // Moves lines to out, dropping the repeats of the line before.
    void Pass(const std::vector<std::string>& lines, std::vector<std::string>& out);

    // Ends the run: its count, if any, goes to out, and the next line is printed whatever it is.
    void End(std::vector<std::string>& out);

private:
    void PrintCount(std::vector<std::string>& out);

    std::string m_last;
    bool m_hasLast = false;
    std::size_t m_repeats = 0;
};
