// The station's decisions without a window: the connection's states, which title goes where,
// attended and unattended failures with their paced retries and their log lines, the one
// protocol dispatcher, and the words of every outcome. The now-playing file is a real file and
// the port a pseudo-terminal; a send's outcome is handed in where only the policy is at stake.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    StationControllerTest() : m_station([this](const wxString& line) { m_log.push_back(line); })
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_pty.IsOpen());
        m_songFile = m_folder / "CurrentSong.txt";
        m_station.SetNowPlayingPath(m_songFile);
        LinkSettings link;
        link.portName = m_pty.SlavePath();
        link.protocol = EncoderProtocol::Pira;
        m_station.SetLinkSettings(link);
        m_input.sendCurrent = true;
        m_input.ps = "RADIO";
        m_input.rt = "Typed RT";
        m_input.staticText = "Station slogan";
    }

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

    // A tick at `at` (time since the start of the test's clock) whose send ends with outcome;
    // the title sent, or nothing when the tick sent nothing.
    std::optional<wxString> TickWithOutcome(milliseconds at, SendOutcome outcome)
    {
        const std::optional<SongSend> song = m_station.StartSongTick(m_input, m_start + at);
        if (!song)
            return std::nullopt;
        m_status = m_station.FinishSongTick(*song, outcome, m_start + at, kWallTime).text;
        return song->title;
    }

    TempFolder m_folder;
    std::string m_songFile;
    long long m_versionTime = 0;
    PtyPair m_pty;
    ScopedPause m_noPauses;
    std::vector<wxString> m_log;
    StationController m_station;
    SongTickInput m_input;
    wxString m_status;
    const Clock::time_point m_start = Clock::time_point() + std::chrono::hours(1);
};

// ---- The connection's one state.

TEST_F(StationControllerTest, StateFollowsConnectsSongSendsAndDisconnects)
{
    using State = ConnectionState;
    EXPECT_EQ(m_station.GetState(), State::Disconnected);
    WriteVersion("Song\n");
    EXPECT_FALSE(m_station.StartSongTick(m_input, m_start)) << "a tick while disconnected";

    Connect();
    EXPECT_EQ(m_station.GetState(), State::Connected);
    const std::optional<SongSend> song = m_station.StartSongTick(m_input, m_start);
    ASSERT_TRUE(song);
    EXPECT_EQ(m_station.GetState(), State::ConnectedBusy);
    EXPECT_TRUE(m_station.IsConnected());
    EXPECT_TRUE(m_station.IsBusy());

    // Under the send's box: another tick and a new connection are turned away.
    WriteVersion("Next song\n");
    EXPECT_FALSE(m_station.StartSongTick(m_input, m_start));
    m_station.Disconnect();
    EXPECT_EQ(m_station.GetState(), State::DisconnectedBusy);
    EXPECT_FALSE(m_station.IsConnected());
    EXPECT_EQ(m_station.Connect(), StationController::ConnectResult::Busy);
    EXPECT_EQ(m_station.GetState(), State::DisconnectedBusy);

    m_station.FinishSongTick(*song, SendOutcome::Sent, m_start, kWallTime);
    EXPECT_EQ(m_station.GetState(), State::Disconnected);

    Connect();
    const std::optional<SongSend> again = m_station.StartSongTick(m_input, m_start);
    ASSERT_TRUE(again) << "a new connection sends the file as it is";
    m_station.FinishSongTick(*again, SendOutcome::Sent, m_start, kWallTime);
    EXPECT_EQ(m_station.GetState(), State::Connected);
    m_station.Disconnect();
    EXPECT_EQ(m_station.GetState(), State::Disconnected);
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
    const std::optional<SongSend> song = m_station.StartSongTick(m_input, m_start);
    ASSERT_TRUE(song);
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
    EXPECT_FALSE(m_station.StartSongTick(m_input, m_start));
    m_input.sendCurrent = true;
    EXPECT_EQ(TickWithOutcome(milliseconds(0), SendOutcome::Sent), wxString("Song"))
        << "the version was not used up while unticked";
    EXPECT_FALSE(TickWithOutcome(milliseconds(500), SendOutcome::Sent)) << "sent once";
}

// ---- Attended: a failure is shown in a box by the front end, and not tried again.

TEST_F(StationControllerTest, AttendedFailureIsReportedOnceAndNotRetried)
{
    WriteVersion("Song\n");
    Connect();
    EXPECT_EQ(TickWithOutcome(milliseconds(0), SendOutcome::CouldNotOpen), wxString("Song"));
    EXPECT_EQ(m_status, "Send failed at " + kWallTime.FormatTime());
    for (int second = 1; second <= 60; ++second)
        EXPECT_FALSE(TickWithOutcome(milliseconds(1000 * second), SendOutcome::Sent));
    EXPECT_TRUE(m_log.empty());

    WriteVersion("Next\n");
    EXPECT_EQ(TickWithOutcome(milliseconds(61000), SendOutcome::Sent), wxString("Next"));
    EXPECT_EQ(m_status, "Last Update at " + kWallTime.FormatTime());
}

// ---- Unattended: logged once, retried with a growing pause, a new title at once.

TEST_F(StationControllerTest, UnattendedRetriesArePacedFromOneSecondUpToHalfAMinute)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    ASSERT_TRUE(TickWithOutcome(milliseconds(0), SendOutcome::EncoderStalled));

    // Ticks every 500 ms for five minutes of a line that stays held: the tries come after
    // 1, 2, 4, 8, 16 and then every 30 seconds.
    std::vector<long long> tries;
    for (long long at = 500; at <= 300000; at += 500)
        if (TickWithOutcome(milliseconds(at), SendOutcome::EncoderStalled))
            tries.push_back(at);
    const std::vector<long long> expected = {1000,   3000,   7000,   15000,  31000, 61000,
                                             91000,  121000, 151000, 181000, 211000, 241000,
                                             271000};
    EXPECT_EQ(tries, expected);
    EXPECT_EQ(m_log.size(), 1u) << "the same failure of the same title is logged once";
}

TEST_F(StationControllerTest, NewTitleGoesAtOnceAndResetsThePause)
{
    m_station.SetUnattended(true);
    WriteVersion("First\n");
    Connect();
    ASSERT_TRUE(TickWithOutcome(milliseconds(0), SendOutcome::CouldNotOpen));
    ASSERT_TRUE(TickWithOutcome(milliseconds(1000), SendOutcome::CouldNotOpen));  // next in 2 s

    WriteVersion("Second\n");
    EXPECT_EQ(TickWithOutcome(milliseconds(1500), SendOutcome::CouldNotOpen), wxString("Second"));
    EXPECT_FALSE(TickWithOutcome(milliseconds(2000), SendOutcome::Sent));
    EXPECT_EQ(TickWithOutcome(milliseconds(2500), SendOutcome::Sent), wxString("Second"))
        << "the pause started again at one second";
    EXPECT_EQ(m_status, "Last Update at " + kWallTime.FormatTime());
    EXPECT_FALSE(TickWithOutcome(milliseconds(60000), SendOutcome::Sent)) << "sent: not again";

    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], "Send failed: the serial port could not be opened: it is missing or held "
                        "by another program; \"First\" will be sent again");
    EXPECT_EQ(m_log[1], "Send failed: the serial port could not be opened: it is missing or held "
                        "by another program; \"Second\" will be sent again");
}

TEST_F(StationControllerTest, FailureAfterASuccessIsLoggedAgain)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    ASSERT_TRUE(TickWithOutcome(milliseconds(0), SendOutcome::EncoderGone));
    ASSERT_TRUE(TickWithOutcome(milliseconds(1000), SendOutcome::Sent));
    WriteVersion("Song\n");
    ASSERT_TRUE(TickWithOutcome(milliseconds(1500), SendOutcome::EncoderGone));
    EXPECT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_status, "Send failed at " + kWallTime.FormatTime() +
                            ": the encoder is gone: the device vanished");
}

TEST_F(StationControllerTest, NewConnectionDropsTheTitleWaitingForARetry)
{
    m_station.SetUnattended(true);
    WriteVersion("Song\n");
    Connect();
    ASSERT_TRUE(TickWithOutcome(milliseconds(0), SendOutcome::CouldNotOpen));
    m_station.Disconnect();
    std::remove(m_songFile.c_str());
    Connect();
    EXPECT_FALSE(TickWithOutcome(milliseconds(5000), SendOutcome::Sent));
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
    EXPECT_EQ(m_station.GetSendProblem().device, m_pty.SlavePath());
}
}
