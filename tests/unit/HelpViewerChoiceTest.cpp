// Which viewer F1 tries first, from the "helpviewer" key as Telvio.conf holds it and from
// whether a screen reader is on.
#include <optional>
#include <ostream>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "engine/languages/HelpViewerChoice.h"
#include "engine/settings/Settings.h"

namespace
{
struct ViewerCase
{
    const char* name;
    const char* line;  // the key's line in Telvio.conf; nullptr: no such line
    bool screenReaderOn;
    HelpViewer expected;
};

void PrintTo(const ViewerCase& c, std::ostream* os)
{
    *os << c.name;
}

const ViewerCase s_cases[] = {
    {"AbsentNoReader", nullptr, false, HelpViewer::Builtin},
    {"AbsentWithReader", nullptr, true, HelpViewer::Browser},
    {"BuiltinNoReader", "helpviewer=builtin", false, HelpViewer::Builtin},
    // A stated choice holds: the built-in viewer stays even for a screen reader.
    {"BuiltinWithReader", "helpviewer=builtin", true, HelpViewer::Builtin},
    {"BrowserNoReader", "helpviewer=browser", false, HelpViewer::Browser},
    {"BrowserWithReader", "helpviewer=browser", true, HelpViewer::Browser},
    // Anything else is as if the key were absent, as for the other keys set by hand.
    {"GarbageNoReader", "helpviewer=firefox", false, HelpViewer::Builtin},
    {"GarbageWithReader", "helpviewer=firefox", true, HelpViewer::Browser},
    {"OtherCaseNoReader", "helpviewer=Browser", false, HelpViewer::Builtin},
    {"EmptyWithReader", "helpviewer=", true, HelpViewer::Browser},
};

class HelpViewerChoiceTest : public ::testing::TestWithParam<ViewerCase>
{
};
}

TEST_P(HelpViewerChoiceTest, KeyAndScreenReaderChooseTheViewer)
{
    const ViewerCase& c = GetParam();
    wxString text = "ps=RADIO\n";
    if (c.line)
        text << c.line << "\n";
    wxStringInputStream in(text);
    wxFileConfig store(in);

    const Settings settings = ReadSettings(store);
    EXPECT_EQ(ChooseHelpViewer(settings.helpViewer, c.screenReaderOn), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpViewerChoiceTest, ::testing::ValuesIn(s_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The key is set by hand only: a save writes the window's keys and leaves it as it was read.
TEST(HelpViewerKey, SaveSettingsLeavesItAsWritten)
{
    for (const char* text : {"helpviewer=browser\n", "ps=X\n"})
    {
        SCOPED_TRACE(text);
        wxStringInputStream in(text);
        wxFileConfig store(in);
        ASSERT_TRUE(WriteSettings(store, ReadSettings(store)));
        wxString saved;
        EXPECT_EQ(store.Read("helpviewer", &saved), wxString(text).StartsWith("helpviewer"));
        if (wxString(text).StartsWith("helpviewer"))
        {
            EXPECT_EQ(saved, "browser");
        }
    }
}
