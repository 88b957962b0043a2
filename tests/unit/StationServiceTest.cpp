// The controller as a service drives it: connected at once whatever the port, the texts sent
// unasked and retried like a title, a failure in force that a front end can ask about, and what
// a new configuration (a reload) sends. The port is a pseudo-terminal behind a link in a
// temporary folder, absent while the encoder is unplugged.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/station/StationController.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "support/SongFileTimes.h"
#include "support/TempFolder.h"

namespace
{
using Clock = StationController::Clock;
using std::chrono::milliseconds;

class StationServiceTest : public testing::Test
{
protected:
    StationServiceTest() : m_station(Attendance::Nobody) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_pty.IsOpen());
        m_port = m_folder / "ttyEncoder";
        m_run.settings.comPort = m_port;
        m_run.settings.protocol = EncoderProtocol::Pira;
        m_run.settings.ps = "RADIO";
        m_run.settings.rt = "Typed RT";
        m_run.nowPlayingPath = m_folder / "CurrentSong.txt";
        Configure();
    }

    void PlugIn() { ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), m_port.c_str()), 0); }
    void Unplug() { ASSERT_EQ(std::remove(m_port.c_str()), 0); }

    ConfigureResult Configure()
    {
        m_input.sendCurrent = m_run.settings.sendCurrent;
        m_input.toPs = m_run.settings.sendToPs;
        m_input.ps = m_run.settings.ps;
        m_input.rt = m_run.settings.rt;
        m_input.staticText = m_run.settings.staticText;
        return m_station.Configure(m_run);
    }

    void WriteSong(const std::string& line)
    {
        m_songTime += 1000;
        std::ofstream(m_run.nowPlayingPath.ToStdString(), std::ios::trunc) << line;
        ASSERT_TRUE(SetSongTime(m_run.nowPlayingPath.ToStdString(), m_songTime));
    }

    // One tick at start + at; the send it made, if any. Its log lines go to m_log.
    std::optional<SongSend> Tick(milliseconds at)
    {
        SongTickHooks hooks;
        hooks.now = [this, at] { return m_start + at; };
        const SongTickResult result = m_station.Tick(m_input, hooks);
        if (!result.logLine.empty())
            m_log.push_back({result.logPriority, result.logLine});
        m_warnings.insert(m_warnings.end(), result.warnings.begin(), result.warnings.end());
        return result.send;
    }

    struct LogLine
    {
        StationLogPriority priority;
        wxString text;
        bool operator==(const LogLine& other) const
        {
            return priority == other.priority && text == other.text;
        }
    };

    TempFolder m_folder;
    PtyPair m_pty;
    ScopedPause m_noPauses;
    std::string m_port;
    long long m_songTime = 0;
    RunConfiguration m_run;
    StationController m_station;
    std::vector<LogLine> m_log;
    std::vector<wxString> m_warnings;
    SongTickInput m_input;
    Clock::time_point m_start = Clock::now();
};

TEST_F(StationServiceTest, TextsGoOutAtStartAndAreRetriedUntilSent)
{
    m_station.ConnectUnattended();
    EXPECT_TRUE(m_station.IsConnected());
    const std::optional<SongSend> first = Tick(milliseconds(0));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hasTitle);
    EXPECT_EQ(first->ps, "RADIO");
    EXPECT_EQ(first->rt, "Typed RT");
    EXPECT_TRUE(m_station.HasFailureInForce());

    EXPECT_FALSE(Tick(milliseconds(500))) << "the pause is a second";
    EXPECT_TRUE(Tick(milliseconds(1000)));
    PlugIn();
    EXPECT_FALSE(Tick(milliseconds(2500))) << "then two";
    EXPECT_TRUE(Tick(milliseconds(3000)));
    EXPECT_FALSE(m_station.HasFailureInForce());
    EXPECT_FALSE(Tick(milliseconds(60000))) << "sent: not again";
    EXPECT_EQ(m_pty.ReadAvailable(100), "LABPER=1\rDPS1MOD=2\rDPS1=RADIO\rRT1=Typed RT\r");

    // A repeated failure is logged once; the recovery says so.
    const std::vector<LogLine> expected = {
        {StationLogPriority::Error,
         "Send failed: " + m_port +
             " does not exist: check the cable or the USB adapter; the texts will be sent "
             "again"},
        {StationLogPriority::Notice, "Sending works again: sent PS \"RADIO\", RT \"Typed RT\""},
    };
    EXPECT_EQ(m_log, expected);
}

TEST_F(StationServiceTest, ChangedTextsGoOutAtTheNextTick)
{
    PlugIn();
    m_input.sendCurrent = true;
    m_station.ConnectUnattended();
    ASSERT_TRUE(Tick(milliseconds(0))) << "no title yet: the texts alone";
    EXPECT_FALSE(Tick(milliseconds(500)));

    m_input.ps = "NEWNAME";
    m_station.RequestTextsSend();
    const std::optional<SongSend> again = Tick(milliseconds(1000));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ps, "NEWNAME");
    EXPECT_EQ(again->rt, "Typed RT");
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1].priority, StationLogPriority::Info);
    EXPECT_EQ(m_log[1].text, "Sent PS \"NEWNAME\", RT \"Typed RT\"");
}

TEST_F(StationServiceTest, WindowNeverSendsTextsUnasked)
{
    // A window's connection sends nothing until a title arrives or the operator clicks, even
    // when its failures are retried.
    PlugIn();
    StationController window;
    m_run.settings.unattended = true;
    window.Configure(m_run);
    EXPECT_TRUE(window.IsUnattended());
    ASSERT_EQ(window.Connect(), StationController::ConnectResult::Connected);
    EXPECT_FALSE(window.Tick(m_input).send);
    m_run.settings.ps = "NEWNAME";
    window.Configure(m_run);
    EXPECT_FALSE(window.Tick(m_input).send) << "nor when its configuration changes";
}

// ---- A new configuration: what it sends.

struct ReloadCase
{
    const char* name;
    void (*change)(Settings& settings);
    bool sendsTexts;
};

void PrintTo(const ReloadCase& reloadCase, std::ostream* os)
{
    *os << reloadCase.name;
}

class ReloadTest : public StationServiceTest, public testing::WithParamInterface<ReloadCase>
{
};

// clang-format off
const ReloadCase kReloadCases[] = {
    {"Nothing",       [](Settings&) {},                                     false},
    {"Ps",            [](Settings& s) { s.ps = "OTHER"; },                  true},
    {"Rt",            [](Settings& s) { s.rt = "Other RT"; },               true},
    {"StaticText",    [](Settings& s) { s.staticText = "Slogan"; },         true},
    {"SendCurrent",   [](Settings& s) { s.sendCurrent = true; },            true},
    {"SendToPs",      [](Settings& s) { s.sendToPs = true; },               true},
    {"Delay",         [](Settings& s) { s.delay = RdsDelay::FromSeconds(3); }, true},
    {"Split",         [](Settings& s) { s.split = false; },                 true},
    {"Charset",       [](Settings& s) { s.charset = TextCharset::Rds; },    true},
    {"ProtocolAlone", [](Settings& s) { s.protocol = EncoderProtocol::PcsElectronics; }, false},
    {"FeedFormat",    [](Settings& s) { s.feedFormat.format = "%t"; },      false},
    {"Messages",      [](Settings& s) { s.messages.resize(1); s.messages[0].text = "Call"; }, true},
    {"RotateTitle",   [](Settings& s) { s.rotateTitleSeconds = 45; },       false},
};
// clang-format on

TEST_P(ReloadTest, ChangedTextsGoOutAtOnceAndOnlyThen)
{
    PlugIn();
    m_station.ConnectUnattended();
    ASSERT_TRUE(Tick(milliseconds(0)));
    GetParam().change(m_run.settings);
    const ConfigureResult result = Configure();
    EXPECT_FALSE(result.nowPlayingPathChanged);
    EXPECT_EQ(Tick(milliseconds(500)).has_value(), GetParam().sendsTexts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReloadTest, testing::ValuesIn(kReloadCases),
                         [](const testing::TestParamInfo<ReloadCase>& info) {
                             return std::string(info.param.name);
                         });

// A feed that cannot be read leaves the stored texts on air: said once, and once when it is back.
TEST_F(StationServiceTest, AnUnreadableNowPlayingFileIsSaidOnceAndAgainWhenBack)
{
    PlugIn();
    m_run.settings.sendCurrent = true;
    Configure();
    m_station.ConnectUnattended();
    Tick(milliseconds(0));
    Tick(milliseconds(500));
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_TRUE(m_warnings[0].StartsWith("The now-playing file " + m_run.nowPlayingPath +
                                         " cannot be read (No such file or directory)"))
        << m_warnings[0];
    // A temporary folder is where the service's unit would hide the file.
    EXPECT_TRUE(m_warnings[0].Contains("PrivateTmp=yes")) << m_warnings[0];

    WriteSong("Artist - Title\n");
    EXPECT_TRUE(Tick(milliseconds(1000)));
    ASSERT_EQ(m_warnings.size(), 2u);
    EXPECT_EQ(m_warnings[1], "The now-playing file " + m_run.nowPlayingPath + " can be read again");
    Tick(milliseconds(1500));
    EXPECT_EQ(m_warnings.size(), 2u);
}

TEST_F(StationServiceTest, ANewNowPlayingFileIsWatchedAfresh)
{
    m_run.nowPlayingPath = m_folder / "Other.txt";
    EXPECT_TRUE(Configure().nowPlayingPathChanged);
    EXPECT_EQ(m_station.GetNowPlayingPath(), wxString(m_folder / "Other.txt"));
    EXPECT_FALSE(Configure().nowPlayingPathChanged) << "the same file again";
}

// RT+ turned off by a reload while the encoder runs an item: it is told to stop at once, once.
TEST_F(StationServiceTest, RtPlusTurnedOffStopsTheRunningItemOnce)
{
    PlugIn();
    m_run.settings.sendCurrent = true;
    m_run.settings.feedFormat.rtPlus = true;
    Configure();
    WriteSong("Al Green - Let's Stay Together\n");
    m_station.ConnectUnattended();
    ASSERT_TRUE(Tick(milliseconds(0)));
    const std::string first = m_pty.ReadAvailable(100);
    ASSERT_NE(first.find("RTPRUN=1\r"), std::string::npos) << first;

    m_run.settings.feedFormat.rtPlus = false;
    Configure();
    EXPECT_EQ(m_pty.ReadAvailable(100), "RTPRUN=0\r");
    EXPECT_EQ(m_station.GetLink().GetPiraCache().lastRtPlusRunningSent, 0);
    Configure();
    EXPECT_FALSE(Tick(milliseconds(500)));
    WriteSong("Santana - Smooth\n");
    ASSERT_TRUE(Tick(milliseconds(1000)));
    EXPECT_EQ(m_pty.ReadAvailable(100), "DPS1=RADIO\rRT1=Santana - Smooth\r")
        << "told once: the next song carries no RT+ line";
}

// Turned off while the encoder was never told an item runs: nothing goes out.
TEST_F(StationServiceTest, RtPlusTurnedOffWithNoItemRunningSendsNothing)
{
    PlugIn();
    m_run.settings.feedFormat.rtPlus = true;
    Configure();
    m_station.ConnectUnattended();
    ASSERT_TRUE(Tick(milliseconds(0)));  // the texts alone: RTPRUN=0
    const std::string first = m_pty.ReadAvailable(100);
    ASSERT_NE(first.find("RTPRUN=0\r"), std::string::npos) << first;
    m_run.settings.feedFormat.rtPlus = false;
    Configure();
    EXPECT_EQ(m_pty.ReadAvailable(100), "");
}
}
