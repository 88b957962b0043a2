// The manual page's OPTIONS entries as the build writes them from an option table: each
// option's tag and sentence in roff, with everything from the table escaped so that groff
// shows it as written.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/config/ManualOptions.h"

namespace
{
struct ManualCase
{
    const char* name;
    std::vector<CommandOption> options;
    char separator;
    const char* roff;
};

void PrintTo(const ManualCase& c, std::ostream* os)
{
    *os << c.name;
}

class ManualOptionsTest : public ::testing::TestWithParam<ManualCase>
{
};

const ManualCase kManualCases[] = {
    {"Switch", {{"unattended", nullptr, "retry failed sends"}}, '=',
     ".TP\n.B \"\\-\\-unattended\"\nRetry failed sends.\n"},
    {"ValueAfterEquals", {{"now-playing", "FILE", "the file to watch"}}, '=',
     ".TP\n.BI \"\\-\\-now\\-playing=\" \"FILE\"\nThe file to watch.\n"},
    {"ValueAfterSpace", {{"link", "PATH", "also publish the port at PATH"}}, ' ',
     ".TP\n.BI \"\\-\\-link \" \"PATH\"\nAlso publish the port at PATH.\n"},
    {"ShortAndLongSwitch", {{"help", nullptr, "show this help and exit", 'h'}}, ' ',
     ".TP\n.BR \"\\-h\" \", \" \"\\-\\-help\"\nShow this help and exit.\n"},
    {"ShortAndLongWithValue", {{"gap", "N", "the gap", 'g'}}, ' ',
     ".TP\n.BI \"\\-g, \\-\\-gap \" \"N\"\nThe gap.\n"},
    // A value name with a bar or a quote stays one macro argument.
    {"ValueNameWithBarAndQuote", {{"charset", "latin1|\"rds\"", "the set"}}, '=',
     ".TP\n.BI \"\\-\\-charset=\" \"latin1|\"\"rds\"\"\"\nThe set.\n"},
    // A help text's dashes and backslashes print as themselves; its own stop is not doubled.
    {"HelpEscaped", {{"x", nullptr, "use --y or C:\\path (see -z)."}}, '=',
     ".TP\n.B \"\\-\\-x\"\nUse \\-\\-y or C:\\epath (see \\-z).\n"},
    // A sentence starting with a dot or a quote would otherwise be read as a request.
    {"HelpStartingWithDot", {{"x", nullptr, ".conf files are read"}}, '=',
     ".TP\n.B \"\\-\\-x\"\n\\&.conf files are read.\n"},
    {"HelpStartingWithQuote", {{"x", nullptr, "'quoted' word"}}, '=',
     ".TP\n.B \"\\-\\-x\"\n\\&'quoted' word.\n"},
    {"InTableOrder",
     {{"b", nullptr, "second"}, {"a", "V", "first"}}, '=',
     ".TP\n.B \"\\-\\-b\"\nSecond.\n.TP\n.BI \"\\-\\-a=\" \"V\"\nFirst.\n"},
    {"NoOptions", {}, '=', ""},
};

TEST_P(ManualOptionsTest, WritesEachOptionAsATaggedParagraph)
{
    const ManualCase& c = GetParam();
    EXPECT_EQ(FormatManualOptions(c.options, c.separator), c.roff);
}

INSTANTIATE_TEST_SUITE_P(Tables, ManualOptionsTest, ::testing::ValuesIn(kManualCases),
                         [](const ::testing::TestParamInfo<ManualCase>& info)
                         { return std::string(info.param.name); });
}
