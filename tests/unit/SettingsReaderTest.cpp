// The one settings reader: each key read once through the key table, a value a key cannot hold
// kept at its default and named as a problem, the feed's skip expressions compiled once; and
// the decisions made from its record: the run configuration's precedence and what the service
// refuses.
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/config/RunConfiguration.h"
#include "engine/config/ServiceConfiguration.h"
#include "engine/settings/SettingKeys.h"
#include "engine/settings/Settings.h"
#include "engine/settings/SettingsDocumentation.h"
#include "engine/settings/SettingsFile.h"
#include "support/TempFolder.h"

namespace
{
// What one settings file gives, read from a real file as a start reads it.
SettingsReading ReadFile(const std::string& contents)
{
    TempFolder folder;
    const std::string path = folder / "Telvio.conf";
    std::ofstream(path, std::ios::binary) << contents;
    SettingsFileState state;
    return ReadSettingsAndProblems(*OpenSettingsFile(path, "", state));
}

struct ValueCase
{
    const char* name;
    const char* line;                           // as in the file
    std::function<bool(const Settings&)> read;  // the record holds what the line means
    const char* badKey;                         // the problem's key; null: no problem
    const char* usedInstead;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingValueTest : public testing::TestWithParam<ValueCase>
{
};

TEST_P(SettingValueTest, ReadsTheValueOrKeepsTheDefaultAndNamesTheKey)
{
    const ValueCase& c = GetParam();
    const SettingsReading reading = ReadFile(std::string(c.line) + "\n");
    EXPECT_TRUE(c.read(reading.settings));
    if (!c.badKey)
    {
        EXPECT_TRUE(reading.problems.empty()) << reading.problems.front().key;
        return;
    }
    ASSERT_EQ(reading.problems.size(), 1u);
    const SettingProblem& problem = reading.problems.front();
    EXPECT_EQ(problem.key, c.badKey);
    EXPECT_EQ(problem.value, wxString(c.line).AfterFirst('='));
    EXPECT_EQ(problem.usedInstead, c.usedInstead);
    // The window's words name the key, the value and what stands instead.
    const wxString said = DescribeIgnoredSetting(problem);
    EXPECT_NE(said.Find(problem.key + "=" + problem.value), wxNOT_FOUND) << said;
}

bool DelayIs(const Settings& s, int seconds)
{
    return s.delay && s.delay->Seconds() == seconds;
}

const ValueCase kValueCases[] = {
    // Booleans in every spelling an operator writes, in any case.
    {"OneIsTrue", "sendCurrent=1", [](const Settings& s) { return s.sendCurrent; }, nullptr, ""},
    {"YesIsTrue", "sendCurrent=yes", [](const Settings& s) { return s.sendCurrent; }, nullptr,
     ""},
    {"TrueInCapitals", "unattended=TRUE", [](const Settings& s) { return s.unattended; },
     nullptr, ""},
    {"OnIsTrue", "rtplus=On", [](const Settings& s) { return s.feedFormat.rtPlus; }, nullptr,
     ""},
    {"OffIsFalse", "split=off", [](const Settings& s) { return !s.split; }, nullptr, ""},
    {"NoIsFalse", "sendToPs=No", [](const Settings& s) { return !s.sendToPs; }, nullptr, ""},
    {"BooleanNonsense", "split=maybe", [](const Settings& s) { return s.split; }, "split", "1"},
    {"BooleanTwo", "sendCurrent=2", [](const Settings& s) { return !s.sendCurrent; },
     "sendCurrent", "0"},
    {"BooleanEmpty", "sendToPs=", [](const Settings& s) { return !s.sendToPs; }, "sendToPs",
     "0"},
    // Choice positions: only those the choice has.
    {"DelayLast", "delay=8", [](const Settings& s) { return DelayIs(s, 9); }, nullptr, ""},
    {"DelayPastTheEnd", "delay=12", [](const Settings& s) { return DelayIs(s, 1); }, "delay",
     "0"},
    {"DelayNone", "delay=-1", [](const Settings& s) { return DelayIs(s, 1); }, "delay", "0"},
    {"DelayNotANumber", "delay=1.5", [](const Settings& s) { return DelayIs(s, 1); }, "delay",
     "0"},
    {"ProtocolPira", "protocol=1",
     [](const Settings& s) { return s.protocol == EncoderProtocol::Pira; }, nullptr, ""},
    {"ProtocolUnknown", "protocol=7",
     [](const Settings& s) { return s.protocol == EncoderProtocol::PcsElectronics; },
     "protocol", "0"},
    // Names.
    {"CharsetRds", "charset=rds", [](const Settings& s) { return s.charset == TextCharset::Rds; },
     nullptr, ""},
    {"CharsetUnknown", "charset=koi8",
     [](const Settings& s) { return s.charset == TextCharset::Latin1; }, "charset", "latin1"},
    {"TitleOrderUnknown", "titleorder=backwards",
     [](const Settings& s) { return s.feedFormat.titleOrder == TitleOrder::ArtistTitle; },
     "titleorder", "artist-title"},
    {"HelpViewerUnknown", "helpviewer=lynx",
     [](const Settings& s) { return s.helpViewer == HelpViewerSetting::Automatic; },
     "helpviewer", ""},
    {"LanguageNotANumber", "lang=es", [](const Settings& s) { return !s.language; }, "lang", ""},
    // Texts hold anything.
    {"AnyText", "ps=  ", [](const Settings& s) { return s.ps.empty(); }, nullptr, ""},
    // Now-playing sources: a '#' in the value is the selector's, not a comment.
    {"NowPlayingPage", "nowplaying=http://127.0.0.1:8000/status-json.xsl#json:/icestats/source/title",
     [](const Settings& s) {
         return s.nowPlaying == "http://127.0.0.1:8000/status-json.xsl#json:/icestats/source/title";
     },
     nullptr, ""},
    {"NowPlayingListener", "nowplaying=listen:udp:[::]:5000",
     [](const Settings& s) { return s.nowPlaying == "listen:udp:[::]:5000"; }, nullptr, ""},
    {"NowPlayingBadListener", "nowplaying=listen:udp:5000",
     [](const Settings& s) { return s.nowPlaying.empty(); }, "nowplaying", ""},
    {"NowPlayingBadSelector", "nowplaying=https://h/np#json:title",
     [](const Settings& s) { return s.nowPlaying.empty(); }, "nowplaying", ""},
    {"PollDefault", "ps=x", [](const Settings& s) { return s.nowPlayingNetwork.pollSeconds == 5; },
     nullptr, ""},
    {"PollOne", "nowplayingpoll=1",
     [](const Settings& s) { return s.nowPlayingNetwork.pollSeconds == 1; }, nullptr, ""},
    {"PollZero", "nowplayingpoll=0",
     [](const Settings& s) { return s.nowPlayingNetwork.pollSeconds == 5; }, "nowplayingpoll",
     "5"},
    {"AllowNetworks", "nowplayingallow=127.1.0.0/16, ::1",
     [](const Settings& s) { return s.nowPlayingNetwork.allow.size() == 2; }, nullptr, ""},
    {"AllowNonsense", "nowplayingallow=playout.local",
     [](const Settings& s) { return s.nowPlayingNetwork.allow.size() == 2; }, "nowplayingallow",
     "127.0.0.0/8,::1"},
    {"CaMissing", "nowplayingca=/nonexistent/ca.pem",
     [](const Settings& s) { return s.nowPlayingNetwork.caFile.empty(); }, "nowplayingca", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingValueTest, testing::ValuesIn(kValueCases),
                         [](const testing::TestParamInfo<ValueCase>& info)
                         { return std::string(info.param.name); });

TEST(SettingsReader, NamesEveryBadKeyInTheTablesOrderAndKeepsTheGoodOnes)
{
    const SettingsReading reading =
        ReadFile("charset=ebcdic\nps=RADIO\nprotocol=9\ndelay=4\nsendCurrent=yes\n");
    ASSERT_EQ(reading.problems.size(), 2u);
    EXPECT_EQ(reading.problems[0].key, "protocol");
    EXPECT_EQ(reading.problems[1].key, "charset");
    EXPECT_EQ(reading.settings.ps, "RADIO");
    EXPECT_TRUE(DelayIs(reading.settings, 5));
    EXPECT_TRUE(reading.settings.sendCurrent);
    const wxString summary = SummarizeIgnoredSettings(reading.problems);
    EXPECT_NE(summary.Find("protocol=9"), wxNOT_FOUND) << summary;
    EXPECT_NE(summary.Find("charset=ebcdic"), wxNOT_FOUND) << summary;
}

// A bad expression is left out and named; the others still keep their lines off the air.
TEST(SettingsReader, CompilesSkipExpressionsOnceLeavingOutTheBadOne)
{
    const SettingsReading reading = ReadFile("feedskip=^Jingle\nfeedskip2=(unclosed\n"
                                             "feedskip10=[Aa]dvert$\n");
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].key, "feedskip2");
    EXPECT_EQ(reading.problems[0].value, "(unclosed");
    EXPECT_FALSE(reading.problems[0].reason.empty());
    const FeedSkipFilter& filter = reading.settings.feedFormat.skipFilter;
    EXPECT_TRUE(filter.Skips("Jingle 3"));
    EXPECT_TRUE(filter.Skips("An Advert"));
    EXPECT_FALSE(filter.Skips("Artist - Title"));
    ASSERT_EQ(reading.settings.feedFormat.skip.size(), 3u);
}

// Every key the reader reads has its documentation: values and help to show, and a key name
// the reader finds again.
TEST(SettingKeys, EachKeyIsDocumentedAndFound)
{
    for (const SettingKey& key : SettingKeys())
    {
        SCOPED_TRACE(key.name);
        EXPECT_NE(*key.values, '\0');
        EXPECT_NE(*key.help, '\0');
        EXPECT_EQ(FindSettingKey(key.name), &key);
    }
    EXPECT_EQ(FindSettingKey("feedskip12"), FindSettingKey("feedskip"));
    EXPECT_EQ(FindSettingKey("feedskipx"), nullptr);
    EXPECT_EQ(FindSettingKey("nosuchkey"), nullptr);
}

// The shipped examples read without a problem, setting only what a new installation starts with:
// the RDS table; every other key stays at its default.
TEST(SettingKeys, ExampleConfigurationsSetOnlyTheNewInstallationsCharset)
{
    for (const std::vector<SettingKey>& keys : {SettingKeys(), ServiceSettingKeys()})
    {
        const std::string example = FormatExampleConfiguration(keys, "An example");
        const SettingsReading reading = ReadFile(example);
        EXPECT_TRUE(reading.problems.empty()) << example;
        EXPECT_EQ(TextCharset::Rds, reading.settings.charset);
        const Settings defaults;
        EXPECT_EQ(defaults.protocol, reading.settings.protocol);
        EXPECT_EQ(defaults.comPort, reading.settings.comPort);
        EXPECT_EQ(defaults.feedFormat.rtPlus, reading.settings.feedFormat.rtPlus);
        EXPECT_NE(example.find("\n#charset=latin1\ncharset=rds\n"), std::string::npos) << example;
    }
}

// ---- the run configuration: the command line over the file, a named file over the host ----

struct PrecedenceCase
{
    const char* name;
    const char* file;
    CommandLineOptions commandLine;
    bool hostInstalled;
    TextCharset charset;
    const char* nowPlayingPath;
    bool unattended;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunConfigurationTest : public testing::TestWithParam<PrecedenceCase>
{
};

TEST_P(RunConfigurationTest, CommandLineWinsForThisRunAndANamedFileWinsOverTheHost)
{
    const PrecedenceCase& c = GetParam();
    HostInstallation host;
    if (c.hostInstalled)
    {
        host.configFile = "/etc/xdg/Melvank/Aircue.conf";
        host.workingDir = wxString("/srv/aircue");
    }
    const RunConfiguration run = MakeRunConfiguration(ReadFile(c.file), c.commandLine, host);
    EXPECT_EQ(run.settings.charset, c.charset);
    EXPECT_EQ(run.nowPlayingPath, c.nowPlayingPath);
    EXPECT_EQ(run.settings.unattended, c.unattended);
    EXPECT_EQ(run.HasNowPlayingSource(), *c.nowPlayingPath != '\0');
}

CommandLineOptions Options(std::optional<TextCharset> charset, std::optional<wxString> file,
                           bool unattended)
{
    CommandLineOptions options;
    options.charset = charset;
    options.nowPlaying = file;
    options.unattended = unattended;
    return options;
}

const PrecedenceCase kPrecedenceCases[] = {
    {"NothingAnywhere", "", {}, false, TextCharset::Latin1, "", false},
    {"HostOnly", "", {}, true, TextCharset::Latin1, "/srv/aircue/CurrentSong.txt", false},
    {"FileOverHost", "nowplaying=/x/now.txt\n", {}, true, TextCharset::Latin1, "/x/now.txt",
     false},
    {"CommandLineOverFile", "nowplaying=/x/now.txt\ncharset=rds\nunattended=0\n",
     Options(TextCharset::Latin1, wxString("/y/now.txt"), true), false, TextCharset::Latin1,
     "/y/now.txt", true},
    {"FileWhenCommandLineSilent", "charset=rds\nunattended=yes\n", {}, false, TextCharset::Rds,
     "", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunConfigurationTest, testing::ValuesIn(kPrecedenceCases),
                         [](const testing::TestParamInfo<PrecedenceCase>& info)
                         { return std::string(info.param.name); });

// ---- what the service refuses ----

struct ServiceCase
{
    const char* name;
    const char* file;
    std::vector<const char*> lines;  // the start of each line of the refusal; empty: runs
};

void PrintTo(const ServiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ServiceConfigurationTest : public testing::TestWithParam<ServiceCase>
{
};

TEST_P(ServiceConfigurationTest, RefusesWhatItCannotRunWithNamingEachKeyAndTheFile)
{
    const ServiceCase& c = GetParam();
    const wxString path = "/etc/telvio/telviod.conf";
    wxString error;
    const std::optional<RunConfiguration> run = CheckServiceConfiguration(
        MakeRunConfiguration(ReadFile(c.file), CommandLineOptions(), HostInstallation()), path,
        error);
    if (c.lines.empty())
    {
        EXPECT_TRUE(run) << error;
        return;
    }
    EXPECT_FALSE(run);
    const wxArrayString lines = wxSplit(error, '\n', '\0');
    ASSERT_EQ(lines.size(), c.lines.size()) << error;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_TRUE(lines[i].StartsWith(c.lines[i])) << lines[i];
        EXPECT_NE(lines[i].Find(path), wxNOT_FOUND) << lines[i];
    }
}

const ServiceCase kServiceCases[] = {
    {"Runs", "comPort=/dev/ttyS0\nnowplaying=/x\nsendCurrent=yes\n", {}},
    {"UnknownProtocol", "comPort=/dev/ttyS0\nnowplaying=/x\nprotocol=4\n", {"protocol in"}},
    {"EveryBadKeyALine",
     "comPort=/dev/ttyS0\nnowplaying=/x\ndelay=12\nsendCurrent=maybe\ncharset=koi8\n"
     "feedskip2=(unclosed\n",
     {"delay in", "sendCurrent in", "charset in", "The setting feedskip2 cannot be used"}},
    // Keys of the window alone do not stop the service.
    {"WindowOnlyKeysIgnored", "comPort=/dev/ttyS0\nnowplaying=/x\nhelpviewer=lynx\nlang=x\n",
     {}},
    {"NoPort", "nowplaying=/x\n", {"comPort is not set in"}},
    {"NoNowPlaying", "comPort=/dev/ttyS0\n", {"nowplaying is not set in"}},
    {"NetworkSource", "comPort=/dev/ttyS0\nnowplaying=listen:tcp:0.0.0.0:5001\n", {}},
    {"BadNetworkKeys",
     "comPort=/dev/ttyS0\nnowplaying=listen:tcp:0.0.0.0\nnowplayingpoll=0\n"
     "nowplayingallow=any\n",
     {"nowplaying in", "nowplayingpoll in", "nowplayingallow in"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServiceConfigurationTest, testing::ValuesIn(kServiceCases),
                         [](const testing::TestParamInfo<ServiceCase>& info)
                         { return std::string(info.param.name); });
}
