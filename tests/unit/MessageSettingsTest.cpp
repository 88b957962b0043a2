// The messages' keys in a real settings file: read from 1 without gaps, each bad value a
// problem of its own key, the keys past a gap named; written back so they read the same; and
// the service refusing a file with a bad message key.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include "engine/config/RunConfiguration.h"
#include "engine/config/ServiceConfiguration.h"
#include "engine/settings/SettingKeys.h"
#include "engine/settings/Settings.h"
#include "engine/settings/SettingsFile.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
SettingsReading ReadFile(const std::string& contents)
{
    TempFolder folder;
    const std::string path = folder / "Telvio.conf";
    std::ofstream(path, std::ios::binary) << contents;
    SettingsFileState state;
    return ReadSettingsAndProblems(*OpenSettingsFile(path, "", state));
}

TEST(MessageSettings, ReadsEachMessageWithItsKeysAndTheirDefaults)
{
    const SettingsReading reading =
        ReadFile("message1=Call 555 1234\n"
                 "message2=The Morning Show\nmessage2days=mon-fri\nmessage2hours=06:00-10:00\n"
                 "message2seconds=15\nmessage2target=PS\nmessage2instead=yes\n"
                 "rotatetitle=45\nasrunlog=/var/log/telvio/asrun.tsv\n");
    EXPECT_TRUE(reading.problems.empty()) << reading.problems.front().key;
    ASSERT_EQ(reading.settings.messages.size(), 2u);
    const ScheduledMessage& first = reading.settings.messages[0];
    EXPECT_EQ(first.text, "Call 555 1234");
    EXPECT_EQ(first.seconds, 10);
    EXPECT_EQ(first.target, MessageTarget::RadioText);
    EXPECT_FALSE(first.insteadOfTitle);
    EXPECT_TRUE(first.schedule.IsActiveAt({0, 3, 0})) << "every day, all day";
    const ScheduledMessage& second = reading.settings.messages[1];
    EXPECT_EQ(second.seconds, 15);
    EXPECT_EQ(second.target, MessageTarget::Ps);
    EXPECT_TRUE(second.insteadOfTitle);
    EXPECT_TRUE(second.schedule.IsActiveAt({1, 6, 0}));
    EXPECT_FALSE(second.schedule.IsActiveAt({6, 6, 0}));
    EXPECT_EQ(reading.settings.rotateTitleSeconds, 45);
    EXPECT_EQ(reading.settings.asRunLog, "/var/log/telvio/asrun.tsv");
}

TEST(MessageSettings, EachBadValueIsAProblemOfItsKeyAndKeysPastAGapAreNamed)
{
    const SettingsReading reading =
        ReadFile("message1=One\nmessage1days=funday\nmessage1hours=6-10\nmessage1seconds=0\n"
                 "message1target=dps\nmessage1instead=maybe\nmessage2=Two\n"
                 "message4=Four\nmessage4hours=06:00-10:00\nrotatetitle=99999\n");
    ASSERT_EQ(reading.settings.messages.size(), 2u);
    std::vector<wxString> keys;
    for (const SettingProblem& problem : reading.problems)
        keys.push_back(problem.key);
    EXPECT_EQ(keys, (std::vector<wxString>{"message1days", "message1hours", "message1seconds",
                                           "message1target", "message1instead", "message4",
                                           "message4hours", "rotatetitle"}));
    // Bad values leave the defaults standing.
    const ScheduledMessage& one = reading.settings.messages[0];
    EXPECT_EQ(one.seconds, 10);
    EXPECT_EQ(one.target, MessageTarget::RadioText);
    EXPECT_EQ(reading.settings.rotateTitleSeconds, 30);
    EXPECT_EQ(reading.problems[2].usedInstead, "10");
    // The key past the gap says which number is missing.
    const wxString said = DescribeIgnoredSetting(reading.problems[5]);
    EXPECT_NE(said.Find("message3"), wxNOT_FOUND) << said;

    // The service refuses it, naming the key and the file.
    RunConfiguration run = MakeRunConfiguration(reading, CommandLineOptions(), HostInstallation());
    run.settings.comPort = "/dev/ttyS0";
    run.settings.nowPlaying = "/tmp/song.txt";
    wxString error;
    EXPECT_FALSE(CheckServiceConfiguration(run, "/etc/telvio/telviod.conf", error));
    EXPECT_NE(error.Find("message1days in /etc/telvio/telviod.conf must be"), wxNOT_FOUND)
        << error;
    EXPECT_NE(error.Find("message4"), wxNOT_FOUND) << error;
}

TEST(MessageSettings, KeysAreFoundByTheirNumberedNames)
{
    EXPECT_EQ(FindSettingKey("message12days"), FindSettingKey("messageNdays"));
    EXPECT_EQ(FindSettingKey("message1"), FindSettingKey("messageN"));
    EXPECT_NE(FindSettingKey("messageN"), nullptr);
    for (const char* none : {"message0", "message01", "message1day", "messages", "message"})
        EXPECT_EQ(FindSettingKey(none), nullptr) << none;
}

TEST(MessageSettings, WrittenMessagesReadBackAndOldOnesGo)
{
    TempFolder folder;
    const std::string path = folder / "Telvio.conf";
    std::ofstream(path) << "message1=Old\nmessage2=Older\nmessage2seconds=20\nmessage7hours=x\n";
    SettingsFileState state;
    std::unique_ptr<wxFileConfig> store = OpenSettingsFile(path, "", state);

    Settings settings;
    ScheduledMessage morning;
    morning.text = "Morning $HOME 100%";
    morning.schedule.days = *ParseMessageDays("mon-fri");
    morning.schedule.hours = *ParseMessageHours("06:00-10:00");
    morning.seconds = 15;
    morning.target = MessageTarget::Ps;
    morning.insteadOfTitle = true;
    ScheduledMessage plain;
    plain.text = "Call 555 1234";
    settings.messages = {morning, plain};
    ASSERT_TRUE(WriteSettings(*store, settings));
    ASSERT_TRUE(FlushSettings(*store, path));

    const std::string file = ReadWholeFile(path);
    EXPECT_EQ(file.find("message7"), std::string::npos) << file;
    EXPECT_EQ(file.find("message2seconds"), std::string::npos) << "a default is left out";
    const SettingsReading reading = ReadFile(file);
    EXPECT_TRUE(reading.problems.empty());
    EXPECT_EQ(reading.settings.messages, settings.messages);
}
}  // namespace
