// The station's decisions without a window: the connection's states, which title goes where,
// attended and unattended failures with their paced retries and their log lines, the one
// protocol dispatcher, and the words of every outcome. The now-playing file is a real file and
// the port a pseudo-terminal behind a link in a temporary folder: the link's absence is an
// encoder unplugged. The tick's clock is the test's.
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/Interruption.h"
#include "engine/platform/SerialPort.h"
#include "engine/station/StationController.h"
#include "engine/station/StationTexts.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"
#include "support/SongFileTimes.h"
#include "support/TempFolder.h"

namespace
{
using Clock = StationController::Clock;
using std::chrono::milliseconds;

const wxDateTime kWallTime(15, wxDateTime::Jan, 2026, 10, 31, 53);

class StationControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_pty.IsOpen());
        m_songFile = m_folder / "CurrentSong.txt";
        m_port = m_folder / "ttyEncoder";
        PlugIn();
        m_station.SetNowPlayingPath(m_songFile);
        LinkSettings link;
        link.portName = m_port;
        link.protocol = EncoderProtocol::Pira;
        m_station.SetLinkSettings(link);
        m_input.sendCurrent = true;
        m_input.ps = "RADIO";
        m_input.rt = "Typed RT";
        m_input.staticText = "Station slogan";
    }

    // The encoder's device comes and goes.
    void PlugIn() { ASSERT_EQ(symlink(m_pty.SlavePath().c_str(), m_port.c_str()), 0); }
    void Unplug() { ASSERT_EQ(std::remove(m_port.c_str()), 0); }

    // Each version of the now-playing file a second newer than the last.
    void WriteVersion(const std::string& bytes)
    {
        m_versionTime += 1000;
        std::ofstream(m_songFile, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(SetSongTime(m_songFile, m_versionTime));
    }

    void Connect()
    {
        ASSERT_EQ(m_station.Connect(), StationController::ConnectResult::Connected);
    }

    // The tick's clock stands at `at` (time since the start of the test's clock).
    SongTickHooks HooksAt(milliseconds at) const
    {
        SongTickHooks hooks;
        hooks.now = [this, at] { return m_start + at; };
        hooks.wallTime = [] { return kWallTime; };
        return hooks;
    }

    // One whole tick; its failure lines go to m_log, its status text to m_status.
    SongTickResult TickWith(const SongTickHooks& hooks)
    {
        const SongTickResult result = m_station.Tick(m_input, hooks);
        EXPECT_FALSE(m_station.IsBusy()) << "the tick stayed busy";
        if (!result.logLine.empty() && result.logPriority == StationLogPriority::Error)
            m_log.push_back(result.logLine);
        if (result.send)
            m_status = result.status.text;
        m_pty.ReadAvailable(0);
        return result;
    }

    // The title a tick at `at` sent (or tried to), or nothing when it sent nothing.
    std::optional<wxString> TitleSentAt(milliseconds at)
    {
        const SongTickResult result = TickWith(HooksAt(at));
        if (!result.send)
            return std::nullopt;
        return result.send->title;
    }

    TempFolder m_folder;
    std::string m_songFile;
    std::string m_port;
    long long m_versionTime = 0;
    PtyPair m_pty;
    ScopedPause m_noPauses;
    std::vector<wxString> m_log;
    StationController m_station;
    SongTickInput m_input;
    wxString m_status;
    const Clock::time_point m_start = Clock::time_point() + std::chrono::hours(1);
};

wxString Missing(const std::string& device)
{
    return device + " does not exist: check the cable or the USB adapter";
}

// ---- The connection's one state.

TEST_F(StationControllerTest, StateFollowsConnectsSongSendsAndDisconnects)
{
    using State = ConnectionState;
    EXPECT_EQ(m_station.GetState(), State::Disconnected);
    WriteVersion("Song\n");
    EXPECT_FALSE(TitleSentAt(milliseconds(0))) << "a tick while disconnected";

    Connect();
    EXPECT_EQ(m_station.GetState(), State::Connected);
    // Under the send (where a window shows the title and its box): another tick and a new
    // connection are turned away.
    SongTickHooks hooks = HooksAt(milliseconds(0));
    bool inside = false;
    hooks.showTitle = [&](const SongSend& song) {
        inside = true;
        EXPECT_EQ(song.title, "Song");
        EXPECT_EQ(m_station.GetState(), State::ConnectedBusy);
        EXPECT_TRUE(m_station.IsConnected());
        EXPECT_TRUE(m_station.IsBusy());
        WriteVersion("Next song\n");
        EXPECT_FALSE(m_station.Tick(m_input, HooksAt(milliseconds(0))).send);
        m_station.Disconnect();
        EXPECT_EQ(m_station.GetState(), State::DisconnectedBusy);
        EXPECT_FALSE(m_station.IsConnected());
        EXPECT_EQ(m_station.Connect(), StationController::ConnectResult::Busy);
        EXPECT_EQ(m_station.GetState(), State::DisconnectedBusy);
    };
    const SongTickResult result = TickWith(hooks);
    EXPECT_TRUE(inside);
    EXPECT_EQ(result.outcome, SendOutcome::Sent);
    EXPECT_EQ(m_station.GetState(), State::Disconnected);

    Connect();
    EXPECT_EQ(TitleSentAt(milliseconds(0)), wxString("Next song"))
        << "a new connection sends the file as it is";
    EXPECT_EQ(m_station.GetState(), State::Connected);
    m_station.Disconnect();
    EXPECT_EQ(m_station.GetState(), State::Disconnected);
}

// A hook that throws (a test's unexpected box) still leaves the station ready for the next.
TEST_F(StationControllerTest, NothingStaysBusyWhenAHookThrows)
{
    WriteVersion("Song\n");
    Connect();
    SongTickHooks hooks = HooksAt(milliseconds(0));
    hooks.showTitle = [](const SongSend&) { throw std::runtime_error("unexpected"); };
    EXPECT_THROW(m_station.Tick(m_input, hooks), std::runtime_error);
    EXPECT_EQ(m_station.GetState(), ConnectionState::Connected);
}

// The program is told to stop in the middle of a send (the service's SIGTERM): no failure is
// shown or logged, and nothing stays busy. In a child: the request holds for the rest of the
// process.
TEST_F(StationControllerTest, InterruptedSendIsNoFailureAndLeavesNothingBusy)
{
    WriteVersion("Song\n");
    m_station.SetUnattended(true);
    Connect();
    m_pty.CloseSlave();  // else the child finds the device open in this process
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ScopedPause stopAtFirstPause([](unsigned long) { RequestInterruption(); });
        const SongTickResult result = m_station.Tick(m_input, HooksAt(milliseconds(0)));
        const SongTickResult next = m_station.Tick(m_input, HooksAt(milliseconds(60000)));
        const bool ok = result.send && result.outcome == SendOutcome::Interrupted &&
                        result.status.text.empty() && result.logLine.empty() &&
                        result.box.empty() && !m_station.IsBusy() && m_station.IsConnected() &&
                        !m_station.HasFailureInForce() && !next.send;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST_F(StationControllerTest, PortThatDoesNotOpenLeavesTheStationDisconnected)
{
    for (const char* port : {"", "/nonexistent/ttyTelvio", "/dev/null"})
    {
        SCOPED_TRACE(port);
        LinkSettings link = m_station.GetLinkSettings();
        link.portName = port;
        m_station.SetLinkSettings(link);
        EXPECT_FALSE(m_station.CanOpenPort());
        EXPECT_EQ(m_station.Connect(), StationController::ConnectResult::PortNotOpened);
        EXPECT_EQ(m_station.GetState(), ConnectionState::Disconnected);
    }
}

// ---- Which title goes where.

struct RoutingCase
{
    const char* name;
    bool toPs;
    const char* fileLine;
    const char* title;
    const char* ps;
    const char* rt;
};

void PrintTo(const RoutingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SongRoutingTest : public StationControllerTest,
                        public testing::WithParamInterface<RoutingCase>
{
};

// clang-format off
const RoutingCase kRoutingCases[] = {
    {"TitleToRt",          false, "Artist - Title\n", "Artist - Title", "RADIO",          "Artist - Title"},
    {"TitleToPs",          true,  "Artist - Title\n", "Artist - Title", "Artist - Title", "Typed RT"},
    {"EmptyLineSendsStaticTextToRt", false, "   \n",  "Station slogan", "RADIO",          "Station slogan"},
    {"EmptyFileSendsStaticTextToPs", true,  "",       "Station slogan", "Station slogan", "Typed RT"},
};
// clang-format on

TEST_P(SongRoutingTest, TitleGoesIntoTheChosenFieldWithTheOtherBoxBesideIt)
{
    m_input.toPs = GetParam().toPs;
    WriteVersion(GetParam().fileLine);
    Connect();
    const SongTickResult result = TickWith(HooksAt(milliseconds(0)));
    const std::optional<SongSend>& song = result.send;
    ASSERT_TRUE(song);
    EXPECT_EQ(result.outcome, SendOutcome::Sent);
    EXPECT_EQ(song->title, GetParam().title);
    EXPECT_EQ(song->toPs, GetParam().toPs);
    EXPECT_EQ(song->ps, GetParam().ps);
    EXPECT_EQ(song->rt, GetParam().rt);
    EXPECT_TRUE(song->attended);
}

INSTANTIATE_TEST_SUITE_P(Cases, SongRoutingTest, testing::ValuesIn(kRoutingCases),
                         [](const testing::TestParamInfo<RoutingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StationControllerTest, NothingIsSentWhileTheSongIsNotToBeSent)
{
    WriteVersion("Song\n");
    Connect();
    m_input.sendCurrent = false;
    EXPECT_FALSE(TitleSentAt(milliseconds(0)));
    m_input.sendCurrent = true;
    EXPECT_EQ(TitleSentAt(milliseconds(0)), wxString("Song"))
        << "the version was not used up while unticked";
    EXPECT_FALSE(TitleSentAt(milliseconds(500))) << "sent once";
}

// ---- Attended: a failure is shown in a box by the front end, and not tried again.

TEST_F(StationControllerTest, AttendedFailureIsShownInABoxOnceAndNotRetried)
{
    WriteVersion("Song\n");
    Connect();
    Unplug();
    SongTickHooks hooks = HooksAt(milliseconds(0));
    std::vector<wxString> boxes;
    bool busyUnderTheBox = false;
    hooks.showBox = [&](const wxString& box) {
        boxes.push_back(box);
        busyUnderTheBox = m_station.IsBusy();
    };
    const SongTickResult result = TickWith(hooks);
    ASSERT_TRUE(result.send);
    EXPECT_EQ(result.outcome, SendOutcome::CouldNotOpen);
    const wxString box = "Could not configure the serial port\n" + Missing(m_port);
    EXPECT_EQ(boxes, std::vector<wxString>{box});
    EXPECT_EQ(result.box, box);
    EXPECT_TRUE(busyUnderTheBox);
    EXPECT_EQ(result.status.text, "Send failed at " + kWallTime.FormatTime());
    EXPECT_EQ(result.status.detail, Missing(m_port));
    EXPECT_TRUE(result.logLine.empty());
    for (int second = 1; second <= 60; ++second)
        EXPECT_FALSE(TitleSentAt(milliseconds(1000 * second)));
    EXPECT_TRUE(m_log.empty());

    PlugIn();
    WriteVersion("Next\n");
    const SongTickResult next = TickWith(HooksAt(milliseconds(61000)));
    ASSERT_TRUE(next.send);
    EXPECT_EQ(next.send->title, "Next");
    EXPECT_TRUE(next.box.empty());
    EXPECT_EQ(m_status, "Last Update at " + kWallTime.FormatTime());
    EXPECT_EQ(next.logLine, "Sent PS \"RADIO\", RT \"Next\"");
    EXPECT_EQ(next.logPriority, StationLogPriority::Info);
}

// ---- Unattended: logged once, retried with a growing pause, a new title at once.

TEST_F(StationControllerTest, UnattendedRetriesArePacedFromOneSecondUpToHalfAMinute)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    Unplug();
    ASSERT_TRUE(TitleSentAt(milliseconds(0)));

    // Ticks every 500 ms for five minutes of an encoder that stays away: the tries come after
    // 1, 2, 4, 8, 16 and then every 30 seconds.
    std::vector<long long> tries;
    for (long long at = 500; at <= 300000; at += 500)
        if (TitleSentAt(milliseconds(at)))
            tries.push_back(at);
    const std::vector<long long> expected = {1000,   3000,   7000,   15000,  31000, 61000,
                                             91000,  121000, 151000, 181000, 211000, 241000,
                                             271000};
    EXPECT_EQ(tries, expected);
    EXPECT_EQ(m_log.size(), 1u) << "the same failure of the same title is logged once";
}

// The pause counts from the end of the send, which can last seconds (a line that stalls).
TEST_F(StationControllerTest, RetryPauseCountsFromTheEndOfTheSend)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    Unplug();
    SongTickHooks hooks;
    int reads = 0;
    hooks.now = [&] { return m_start + milliseconds(reads++ == 0 ? 0 : 2000); };
    ASSERT_TRUE(TickWith(hooks).send);
    EXPECT_FALSE(TitleSentAt(milliseconds(2500)));
    EXPECT_TRUE(TitleSentAt(milliseconds(3000)));
}

TEST_F(StationControllerTest, NewTitleGoesAtOnceAndResetsThePause)
{
    m_station.SetUnattended(true);
    WriteVersion("First\n");
    Connect();
    Unplug();
    ASSERT_TRUE(TitleSentAt(milliseconds(0)));
    ASSERT_TRUE(TitleSentAt(milliseconds(1000)));  // next in 2 s

    WriteVersion("Second\n");
    EXPECT_EQ(TitleSentAt(milliseconds(1500)), wxString("Second"));
    PlugIn();
    EXPECT_FALSE(TitleSentAt(milliseconds(2000)));
    const SongTickResult sent = TickWith(HooksAt(milliseconds(2500)));
    ASSERT_TRUE(sent.send) << "the pause started again at one second";
    EXPECT_EQ(sent.send->title, "Second");
    EXPECT_EQ(m_status, "Last Update at " + kWallTime.FormatTime());
    EXPECT_EQ(sent.logLine, "Sending works again: sent PS \"RADIO\", RT \"Second\"");
    EXPECT_EQ(sent.logPriority, StationLogPriority::Notice);
    EXPECT_FALSE(m_station.HasFailureInForce());
    EXPECT_FALSE(TitleSentAt(milliseconds(60000))) << "sent: not again";

    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], "Send failed: " + Missing(m_port) + "; \"First\" will be sent again");
    EXPECT_EQ(m_log[1], "Send failed: " + Missing(m_port) + "; \"Second\" will be sent again");
}

TEST_F(StationControllerTest, FailureAfterASuccessIsLoggedAgain)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    Unplug();
    ASSERT_TRUE(TitleSentAt(milliseconds(0)));
    PlugIn();
    ASSERT_TRUE(TitleSentAt(milliseconds(1000)));
    WriteVersion("Song\n");
    Unplug();
    ASSERT_TRUE(TitleSentAt(milliseconds(1500)));
    EXPECT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_status, "Send failed at " + kWallTime.FormatTime() + ": port missing");
}

TEST_F(StationControllerTest, NewConnectionDropsTheTitleWaitingForARetry)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    Unplug();
    ASSERT_TRUE(TitleSentAt(milliseconds(0)));
    m_station.Disconnect();
    std::remove(m_songFile.c_str());
    PlugIn();
    Connect();
    EXPECT_FALSE(TitleSentAt(milliseconds(5000)));
}

// ---- The one dispatcher: the protocol choice picks the bytes and the line speed.

struct DispatchCase
{
    const char* name;
    std::optional<EncoderProtocol> protocol;
    SendOutcome outcome;
    unsigned baudRate;  // 0: the line is not touched
    std::string firstBytes;
};

void PrintTo(const DispatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class DispatchTest : public StationControllerTest,
                     public testing::WithParamInterface<DispatchCase>
{
};

const DispatchCase kDispatchCases[] = {
    {"PcsElectronics", EncoderProtocol::PcsElectronics, SendOutcome::Sent, 14400,
     std::string("\0RT\x01", 4)},
    {"Pira", EncoderProtocol::Pira, SendOutcome::Sent, 2400, "LABPER=1\r"},
    {"NoProtocolSendsNothing", std::nullopt, SendOutcome::NothingToSend, 0, ""},
};

TEST_P(DispatchTest, ChosenProtocolGoesOnTheWire)
{
    LinkSettings link = m_station.GetLinkSettings();
    link.protocol = GetParam().protocol;
    m_station.SetLinkSettings(link);
    const unsigned before = m_pty.SlaveLineSettings().outputSpeed;
    EXPECT_EQ(m_station.Send("RADIO", "Text"), GetParam().outcome);
    const std::string sent = m_pty.ReadAvailable(100);
    EXPECT_EQ(sent.substr(0, GetParam().firstBytes.size()), GetParam().firstBytes);
    EXPECT_EQ(sent.empty(), GetParam().baudRate == 0);
    EXPECT_EQ(m_pty.SlaveLineSettings().outputSpeed,
              GetParam().baudRate ? GetParam().baudRate : before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DispatchTest, testing::ValuesIn(kDispatchCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StationControllerTest, SendInProtocolOverridesTheChoiceForOneSend)
{
    EXPECT_EQ(m_station.SendInProtocol(EncoderProtocol::PcsElectronics, "RADIO", "Text"),
              SendOutcome::Sent);
    EXPECT_EQ(m_pty.SlaveLineSettings().outputSpeed, 14400u);
    EXPECT_EQ(m_station.GetLinkSettings().protocol, EncoderProtocol::Pira);
}

// ---- The words of every outcome, in one table.

struct TextCase
{
    SendOutcome outcome;
    const char* box;
    const char* reason;
};

TEST(StationTextsTest, EveryOutcomeHasItsBoxReasonAndStatusText)
{
    const TextCase cases[] = {
        {SendOutcome::Sent, "", ""},
        {SendOutcome::NothingToSend, "", ""},
        {SendOutcome::CouldNotOpen, "Could not configure the serial port",
         "the serial port could not be opened: it is missing or held by another program"},
        {SendOutcome::CouldNotConfigure, "Could not configure the serial port",
         "the serial port refused its line settings"},
        {SendOutcome::EncoderStalled,
         "The encoder stopped taking data: the send was cut short. Check the cable and the "
         "encoder, then send again.",
         "the encoder stopped taking data"},
        {SendOutcome::EncoderGone,
         "The encoder stopped taking data: the send was cut short. Check the cable and the "
         "encoder, then send again.",
         "the encoder is gone: the device vanished"},
    };
    const wxString time = kWallTime.FormatTime();
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        EXPECT_EQ(DescribeSendFailureForBox(c.outcome), c.box);
        EXPECT_STREQ(DescribeSendFailureReason(c.outcome), c.reason);
        const bool failed = IsSendFailure(c.outcome);
        EXPECT_EQ(DescribeSongSend(c.outcome, kWallTime),
                  (failed ? "Send failed at " : "Last Update at ") + time);
        if (failed)
        {
            EXPECT_EQ(DescribeUnattendedFailure(c.outcome, kWallTime),
                      "Send failed at " + time + ": " + c.reason);
            EXPECT_EQ(DescribeRetryForLog(c.outcome, "T"),
                      wxString("Send failed: ") + c.reason + "; \"T\" will be sent again");
        }
    }
    EXPECT_EQ(DescribePortNotOpened(), "The specified port couldn't be opened");
    EXPECT_EQ(DescribePortWorks(), "The connection works properly");
    EXPECT_EQ(DescribeConnected(), "Connected");
    EXPECT_EQ(DescribeDisconnected(), "Disconnected");
}
}

namespace
{
PortProblem Problem(PortProblemKind kind, pid_t holder = 0, const char* holderName = "")
{
    PortProblem problem;
    problem.kind = kind;
    problem.device = "/dev/ttyUSB0";
    problem.holderPid = holder;
    problem.holderName = holderName;
    problem.systemErrorText = "Input/output error";
    return problem;
}

PortProblem NetworkProblem(PortProblemKind kind)
{
    PortProblem problem = Problem(kind);
    problem.device = "tcp://encoder.lan:4001";
    return problem;
}

struct ProblemCase
{
    PortProblem problem;
    const char* full;
    const char* brief;
};

// A port that would not open says which device and why, the same words in the box, the
// tooltip and the log; the status field says it in a few words.
TEST(StationTextsTest, PortProblemsNameTheDeviceAndTheCause)
{
    PortProblem unnamed = Problem(PortProblemKind::Missing);
    unnamed.device.clear();
    const ProblemCase cases[] = {
        {Problem(PortProblemKind::Missing),
         "/dev/ttyUSB0 does not exist: check the cable or the USB adapter", "port missing"},
        {unnamed, "no port is named", "port missing"},
        {Problem(PortProblemKind::PermissionDenied),
         "/dev/ttyUSB0: permission denied. The user must be a member of the dialout group "
         "(adduser USER dialout), then log in again",
         "permission denied"},
        {Problem(PortProblemKind::HeldByAnotherProgram, 4242, "minicom"),
         "/dev/ttyUSB0 is in use by another program: minicom (process 4242)", "port busy"},
        {Problem(PortProblemKind::HeldByAnotherProgram, 4242),
         "/dev/ttyUSB0 is in use by another program (process 4242)", "port busy"},
        {Problem(PortProblemKind::HeldByAnotherProgram),
         "/dev/ttyUSB0 is in use by another program", "port busy"},
        {Problem(PortProblemKind::NotATerminal), "/dev/ttyUSB0 is not a serial line",
         "not a serial line"},
        {Problem(PortProblemKind::LineSettingsRefused), "/dev/ttyUSB0 refused the line settings",
         "line settings refused"},
        {Problem(PortProblemKind::Other), "/dev/ttyUSB0: Input/output error", "port error"},
        {NetworkProblem(PortProblemKind::BadAddress),
         "tcp://encoder.lan:4001 is not a network address: write tcp://HOST:PORT or "
         "udp://HOST:PORT, with a port from 1 to 65535",
         "bad address"},
        {NetworkProblem(PortProblemKind::UnknownHost),
         "tcp://encoder.lan:4001: the host name is not known", "unknown host"},
        {NetworkProblem(PortProblemKind::ConnectionRefused),
         "tcp://encoder.lan:4001 refused the connection: no encoder listens on that port",
         "connection refused"},
        {NetworkProblem(PortProblemKind::Unreachable),
         "tcp://encoder.lan:4001 cannot be reached: check the network", "unreachable"},
        {NetworkProblem(PortProblemKind::TimedOut),
         "tcp://encoder.lan:4001 did not answer within 2 seconds", "no answer"},
    };
    for (const ProblemCase& c : cases)
    {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(DescribePortProblem(c.problem), c.full);
        EXPECT_EQ(DescribePortProblemBriefly(c.problem), c.brief);
        EXPECT_EQ(DescribePortNotOpened(c.problem),
                  wxString("The specified port couldn't be opened\n") + c.full);
        EXPECT_EQ(DescribeSendFailureForBox(SendOutcome::CouldNotOpen, c.problem),
                  wxString("Could not configure the serial port\n") + c.full);
        EXPECT_EQ(DescribeUnattendedFailure(SendOutcome::CouldNotOpen, kWallTime, c.problem),
                  "Send failed at " + kWallTime.FormatTime() + ": " + c.brief);
        EXPECT_EQ(DescribeFailureInFull(SendOutcome::CouldNotOpen, c.problem), c.full);
        EXPECT_EQ(DescribeRetryForLog(SendOutcome::CouldNotOpen, "T", c.problem),
                  wxString("Send failed: ") + c.full + "; \"T\" will be sent again");
    }
}

// Through the station: a held port's send reports its holder to whoever shows the failure.
TEST_F(StationControllerTest, HeldPortIsNamedInTheFailure)
{
    SerialPort holder;
    ASSERT_TRUE(holder.Open(m_pty.SlavePath()));
    EXPECT_FALSE(m_station.CanOpenPort());
    EXPECT_EQ(m_station.GetPortProblem().kind, PortProblemKind::HeldByAnotherProgram);
    EXPECT_EQ(m_station.Send("PS", "RT"), SendOutcome::CouldNotOpen);
    EXPECT_EQ(m_station.GetSendProblem().kind, PortProblemKind::HeldByAnotherProgram);
    EXPECT_EQ(m_station.GetSendProblem().device, m_port);
}

// What a front end that sleeps between ticks is told: a retry's time, a file's poll only when
// no watch follows it, nothing when only an event brings work.
TEST_F(StationControllerTest, NextDueIsTheRetryOrTheUnwatchedFilesPoll)
{
    const auto at = [this](long long ms) { return m_start + milliseconds(ms); };
    const wxDateTime wall = wxDateTime::Now();  // no messages: the wall clock brings nothing
    EXPECT_FALSE(m_station.NextDueIn(at(0), wall, false)) << "disconnected: nothing is due";
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    EXPECT_FALSE(m_station.NextDueIn(at(0), wall, true));
    EXPECT_EQ(m_station.NextDueIn(at(0), wall, false), milliseconds(kNowPlayingPollMs));

    Unplug();
    ASSERT_TRUE(TitleSentAt(milliseconds(0)));
    EXPECT_EQ(m_station.NextDueIn(at(0), wall, true), milliseconds(1000));
    EXPECT_EQ(m_station.NextDueIn(at(0), wall, false), milliseconds(kNowPlayingPollMs)) << "sooner";
    EXPECT_EQ(m_station.NextDueIn(at(600), wall, false), milliseconds(400));
    EXPECT_EQ(m_station.NextDueIn(at(800), wall, true), milliseconds(200));
    EXPECT_EQ(m_station.NextDueIn(at(1500), wall, true), milliseconds(0)) << "overdue: at once";
    PlugIn();
    ASSERT_TRUE(TitleSentAt(milliseconds(1000)));
    EXPECT_FALSE(m_station.NextDueIn(at(1000), wall, true)) << "sent: nothing left to do";

    // A network source brings its own wake.
    m_station.SetNowPlayingPath("listen:udp:127.0.0.1:9");
    EXPECT_FALSE(m_station.NextDueIn(at(1000), wall, false));
    m_station.Disconnect();
}
}
