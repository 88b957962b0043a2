// Prints the OPTIONS entries of telvio's manual page, in roff, from the option table that the
// program's command-line parser is made from; the build splices them into the page.
#include <cstdio>

#include "engine/config/CommandLine.h"
#include "engine/config/ManualOptions.h"

int main()
{
    std::fputs(FormatManualOptions(ProgramOptions(), '=').c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
