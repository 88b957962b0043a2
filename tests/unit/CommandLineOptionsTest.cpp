// The command line over the stored settings: what an option sets for one run.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/cmdline.h>
#include <wx/init.h>

#include "engine/config/CommandLine.h"

namespace
{
CommandLineAction Parse(std::vector<std::string> args, CommandLineOptions& options)
{
    args.insert(args.begin(), "telvio");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    wxCmdLineParser parser(static_cast<int>(argv.size()), argv.data());
    DescribeCommandLine(parser);
    if (parser.Parse(false) != 0)
        return CommandLineAction::Refuse;
    wxString error;
    return ReadCommandLine(parser, options, error);
}

TEST(CommandLineOptions, RtPlusSwitchTurnsTheStoredSettingOn)
{
    wxInitializer initializer;
    ASSERT_TRUE(initializer.IsOk());
    Settings stored;

    CommandLineOptions none;
    ASSERT_EQ(Parse({}, none), CommandLineAction::Start);
    EXPECT_FALSE(ApplyCommandLine(stored, none).feedFormat.rtPlus);

    CommandLineOptions rtPlus;
    ASSERT_EQ(Parse({"--rtplus"}, rtPlus), CommandLineAction::Start);
    EXPECT_TRUE(ApplyCommandLine(stored, rtPlus).feedFormat.rtPlus);

    // A switch can only turn it on: without it, the stored setting holds.
    stored.feedFormat.rtPlus = true;
    EXPECT_TRUE(ApplyCommandLine(stored, none).feedFormat.rtPlus);

    CommandLineOptions withValue;
    EXPECT_EQ(Parse({"--rtplus=0"}, withValue), CommandLineAction::Refuse);
}
}
