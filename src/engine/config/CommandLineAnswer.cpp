#include "engine/config/CommandLineAnswer.h"

#include <cstdio>

#include "engine/config/CommandLine.h"
#include "engine/feed/TextDecoding.h"

std::optional<int> AnswerCommandLine(const char* program, CommandLineAction action,
                                     const wxString& error)
{
    switch (action)
    {
    case CommandLineAction::Start:
        return std::nullopt;
    case CommandLineAction::ShowVersion:
        std::printf("%s\n", VersionText().utf8_string().c_str());
        return 0;
    case CommandLineAction::Refuse:
        break;
    }
    // The error may quote a value of the command line's: its control characters would reach
    // the terminal.
    wxString shown = error;
    BlankControlCharacters(shown);
    std::fprintf(stderr, "%s: %s\n", program, shown.utf8_string().c_str());
    return kBadCommandLineStatus;
}

int AnswerHelp(const wxCmdLineParser& parser)
{
    std::fputs(parser.GetUsageString().utf8_string().c_str(), stdout);
    return 0;
}

int AnswerCommandLineError(const char* program)
{
    std::fprintf(stderr, "Try '%s --help'.\n", program);
    return kBadCommandLineStatus;
}
