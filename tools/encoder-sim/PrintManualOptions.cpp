// Prints the OPTIONS entries of telvio-encoder-sim's manual page, in roff, from the option
// table that its --help is made from; the build splices them into the page.
#include <cstdio>

#include "SimulatorOptions.h"
#include "engine/config/ManualOptions.h"

int main()
{
    std::fputs(FormatManualOptions(SimulatorOptions(), ' ').c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
