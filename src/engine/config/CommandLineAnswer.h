#pragma once

#include <optional>

#include <wx/cmdline.h>
#include <wx/string.h>

// What a program does with a command line its parser accepted.
enum class CommandLineAction
{
    Start,        // run with the options read
    ShowVersion,  // print VersionText() and end
    Refuse,       // print the error and end with kBadCommandLineStatus
};

// The three answers every program gives its command line, alike for the window and the
// service. Each prints what it must (on standard output for the version and the help, on
// standard error, after the program's name, for a refusal) and returns the status the program
// ends with, or nothing when it goes on.
std::optional<int> AnswerCommandLine(const char* program, CommandLineAction action,
                                     const wxString& error);
int AnswerHelp(const wxCmdLineParser& parser);
// The parser has already said what is wrong, on standard error.
int AnswerCommandLineError(const char* program);
