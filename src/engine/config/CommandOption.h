#pragma once

// One command-line option, as a program's parser, its --help and its manual page all show it.
// Plain data with no toolkit type, so that the simulator and the manual's generator share it.
struct CommandOption
{
    const char* name;       // the long name without its dashes: "now-playing"
    const char* valueName;  // what the value is, as the manual shows it ("FILE"); null: a switch
    const char* help;       // a lower-case phrase without a final stop, as --help prints it
    char shortName = '\0';  // the one-letter form, if any
};
