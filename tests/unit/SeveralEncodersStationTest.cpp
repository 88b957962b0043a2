// The station with a port list: connect and test, the words of a send that some encoders
// missed, and unattended retries that go only to those encoders. Real pseudo-terminals, a
// device that is missing (a link in a temporary folder that leads nowhere yet), a real
// now-playing file.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/station/StationController.h"
#include "engine/station/StationTexts.h"
#include "support/PauseStubs.h"
#include "support/SeveralEncoders.h"
#include "support/SongFileTimes.h"
#include "support/TempFolder.h"

namespace
{
using Clock = StationController::Clock;
using std::chrono::milliseconds;

const wxDateTime kWallTime(15, wxDateTime::Jan, 2026, 10, 31, 53);

wxString Missing(const std::string& device)
{
    return device + " does not exist: check the cable or the USB adapter";
}

class SeveralEncodersStationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        ASSERT_TRUE(m_ptys.AreOpen());
        m_missing = m_folder / "ttyLater";
        m_songFile = m_folder / "CurrentSong.txt";
        m_station.SetNowPlayingPath(m_songFile);
        UsePorts(JoinPortNames({m_ptys.Path(0), m_missing, m_ptys.Path(1)}));
        m_input.sendCurrent = true;
        m_input.ps = "RADIO";
        m_input.rt = "Typed RT";
    }

    void UsePorts(const wxString& ports)
    {
        LinkSettings link;
        link.portName = ports;
        link.protocol = EncoderProtocol::Pira;
        m_station.SetLinkSettings(link);
    }

    // The missing device appears: the link leads to the third pseudo-terminal.
    void PlugInTheMissingEncoder()
    {
        ASSERT_EQ(symlink(m_ptys.Path(2).c_str(), m_missing.c_str()), 0);
    }

    void WriteVersion(const std::string& bytes)
    {
        m_versionTime += 1000;
        std::ofstream(m_songFile, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(SetSongTime(m_songFile, m_versionTime));
    }

    // A tick at `at`, as a front end makes it; what it sent, if anything. Its status goes to
    // m_status, its box to m_box and its failure lines to m_log.
    std::optional<SongSend> Tick(milliseconds at)
    {
        SongTickHooks hooks;
        hooks.now = [this, at] { return m_start + at; };
        hooks.wallTime = [] { return kWallTime; };
        const SongTickResult result = m_station.Tick(m_input, hooks);
        if (result.send)
        {
            m_status = result.status;
            m_box = result.box;
        }
        if (!result.logLine.empty() && result.logPriority == StationLogPriority::Error)
            m_log.push_back(result.logLine);
        return result.send;
    }

    // What each encoder received since the last look: the two listed first and last, and the
    // one behind the missing device.
    std::vector<std::string> Received()
    {
        return {m_ptys[0].ReadAvailable(100), m_ptys[2].ReadAvailable(50),
                m_ptys[1].ReadAvailable(50)};
    }

    TempFolder m_folder;
    EncoderPtys m_ptys{3};
    std::string m_missing;
    std::string m_songFile;
    long long m_versionTime = 0;
    ScopedPause m_noPauses;
    std::vector<wxString> m_log;
    StationController m_station;
    SongTickInput m_input;
    SongStatus m_status;
    wxString m_box;
    const Clock::time_point m_start = Clock::time_point() + std::chrono::hours(1);
};

TEST_F(SeveralEncodersStationTest, UnattendedTheEncoderThatMissedATitleIsRetriedAlone)
{
    const std::string told = "LABPER=1\rDPS1MOD=2\rDPS1=RADIO\rRT1=First\r";
    WriteVersion("First\n");
    m_station.ConnectUnattended();

    ASSERT_TRUE(Tick(milliseconds(0)));
    EXPECT_EQ(Received(), (std::vector<std::string>{told, "", told}));
    EXPECT_EQ(m_status.text, "Send failed at " + kWallTime.FormatTime() + ": 1 of 3 encoders");
    EXPECT_EQ(m_status.detail, Missing(m_missing));
    EXPECT_EQ(m_log, std::vector<wxString>{"Send failed to 1 of 3 encoders; \"First\" will be "
                                           "sent again to them: " + Missing(m_missing)});

    EXPECT_FALSE(Tick(milliseconds(500))) << "the retry is paced";
    const std::optional<SongSend> retry = Tick(milliseconds(1000));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->onlyTo, std::vector<wxString>{wxString(m_missing)});
    EXPECT_EQ(Received(), std::vector<std::string>(3, "")) << "still missing";
    EXPECT_EQ(m_status.text, "Send failed at " + kWallTime.FormatTime() + ": 1 of 3 encoders");
    EXPECT_EQ(m_log.size(), 1u) << "the same failure is logged once";

    PlugInTheMissingEncoder();
    ASSERT_TRUE(Tick(milliseconds(3000)));
    EXPECT_EQ(Received(), (std::vector<std::string>{"", told, ""}))
        << "the two that have the title do not get it again";
    EXPECT_EQ(m_status.text, "Last Update at " + kWallTime.FormatTime());
    EXPECT_FALSE(m_station.HasFailureInForce());

    // A new title goes to every encoder, each told only what changed for it.
    WriteVersion("Second\n");
    const std::optional<SongSend> next = Tick(milliseconds(3500));
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->onlyTo.empty());
    EXPECT_EQ(Received(), std::vector<std::string>(3, "DPS1=RADIO\rRT1=Second\r"));
}

TEST_F(SeveralEncodersStationTest, NewTextsGoToEveryEncoderWhileOneStillOwesTheTitle)
{
    WriteVersion("First\n");
    m_station.ConnectUnattended();
    ASSERT_TRUE(Tick(milliseconds(0)));
    Received();

    m_station.RequestTextsSend();
    const std::optional<SongSend> send = Tick(milliseconds(1000));
    ASSERT_TRUE(send);
    EXPECT_TRUE(send->onlyTo.empty());
    EXPECT_EQ(Received(), (std::vector<std::string>{"DPS1=RADIO\rRT1=First\r", "",
                                                    "DPS1=RADIO\rRT1=First\r"}));
}

TEST_F(SeveralEncodersStationTest, ConnectNeedsEveryEncoderAndTheTestReportsEach)
{
    EXPECT_FALSE(m_station.CanOpenPort());
    EXPECT_EQ(m_station.Connect(), StationController::ConnectResult::PortNotOpened);
    EXPECT_EQ(m_station.GetState(), ConnectionState::Disconnected);
    EXPECT_EQ(m_station.GetPortProblem().device, m_missing);

    const std::vector<EncoderPortCheck>& checks = m_station.GetPortChecks();
    ASSERT_EQ(checks.size(), 3u);
    const wxString heading = "The ports of 1 of 3 encoders couldn't be opened:";
    EXPECT_EQ(DescribePortsNotOpened(checks), heading + "\n" + Missing(m_missing));
    EXPECT_EQ(DescribeConnectionTest(checks), heading + "\n" + m_ptys.Path(0) + ": works\n" +
                                                  Missing(m_missing) + "\n" + m_ptys.Path(1) +
                                                  ": works");

    PlugInTheMissingEncoder();
    EXPECT_TRUE(m_station.CanOpenPort());
    EXPECT_EQ(DescribeConnectionTest(m_station.GetPortChecks()),
              "The connection works properly\n" + m_ptys.Path(0) + ": works\n" + m_missing +
                  ": works\n" + m_ptys.Path(1) + ": works");
    EXPECT_EQ(m_station.Connect(), StationController::ConnectResult::Connected);
}

TEST_F(SeveralEncodersStationTest, AttendedSongSendNamesTheEncoderThatMissedItAndIsNotRetried)
{
    PlugInTheMissingEncoder();
    ASSERT_EQ(m_station.Connect(), StationController::ConnectResult::Connected);
    ASSERT_EQ(unlink(m_missing.c_str()), 0);  // unplugged after the connect
    WriteVersion("First\n");

    ASSERT_TRUE(Tick(milliseconds(0)));
    EXPECT_EQ(m_status.text, "Send failed at " + kWallTime.FormatTime() + ": 1 of 3 encoders");
    EXPECT_EQ(m_status.detail, Missing(m_missing));
    EXPECT_EQ(m_box, "Could not send to 1 of 3 encoders:\n" + Missing(m_missing));
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(Tick(milliseconds(5000))) << "an attended failure is not tried again";
}

// ---- The words of a report, for one encoder and for several.

EncoderSendResult Result(const char* port, SendOutcome outcome,
                         PortProblemKind kind = PortProblemKind::None)
{
    EncoderSendResult result{port, outcome, PortProblem()};
    result.problem.kind = kind;
    if (kind != PortProblemKind::None)
        result.problem.device = std::string("/dev/") + port;
    return result;
}

struct WordsCase
{
    const char* name;
    SendReport report;
    const char* box;
    const char* log;  // of a title that will be sent again
};

void PrintTo(const WordsCase& wordsCase, std::ostream* os)
{
    *os << wordsCase.name;
}

class SendReportWordsTest : public testing::TestWithParam<WordsCase>
{
};

TEST_P(SendReportWordsTest, NameEveryEncoderThatFailed)
{
    const WordsCase& c = GetParam();
    EXPECT_EQ(DescribeSendFailureForBox(c.report), wxString::FromUTF8(c.box));
    if (c.report.HasSeveralEncoders() && *c.log)
    {
        const wxString title = "Song";
        EXPECT_EQ(DescribeEncodersRetryForLog(c.report, &title), wxString::FromUTF8(c.log));
    }
}

const WordsCase kWordsCases[] = {
    {"one_encoder_speaks_as_it_always_did",
     {SendOutcome::CouldNotOpen, {Result("ttyUSB0", SendOutcome::CouldNotOpen, PortProblemKind::Missing)}},
     "Could not configure the serial port\n/dev/ttyUSB0 does not exist: check the cable or the "
     "USB adapter",
     ""},
    {"one_of_three_missing",
     {SendOutcome::CouldNotOpen,
      {Result("ttyUSB0", SendOutcome::Sent),
       Result("ttyUSB1", SendOutcome::CouldNotOpen, PortProblemKind::Missing),
       Result("ttyUSB2", SendOutcome::Sent)}},
     "Could not send to 1 of 3 encoders:\n/dev/ttyUSB1 does not exist: check the cable or the "
     "USB adapter",
     "Send failed to 1 of 3 encoders; \"Song\" will be sent again to them: /dev/ttyUSB1 does "
     "not exist: check the cable or the USB adapter"},
    {"a_reason_without_a_port_problem_names_the_port",
     {SendOutcome::EncoderGone,
      {Result("ttyUSB0", SendOutcome::EncoderGone), Result("ttyUSB1", SendOutcome::Sent)}},
     "Could not send to 1 of 2 encoders:\nttyUSB0: the encoder is gone: the device vanished",
     "Send failed to 1 of 2 encoders; \"Song\" will be sent again to them: ttyUSB0: the "
     "encoder is gone: the device vanished"},
    {"two_failed_each_on_its_line",
     {SendOutcome::CouldNotOpen,
      {Result("ttyUSB0", SendOutcome::CouldNotOpen, PortProblemKind::HeldByAnotherProgram),
       Result("ttyUSB1", SendOutcome::Sent),
       Result("ttyUSB2", SendOutcome::EncoderStalled)}},
     "Could not send to 2 of 3 encoders:\n/dev/ttyUSB0 is in use by another program\n"
     "ttyUSB2: the encoder stopped taking data",
     "Send failed to 2 of 3 encoders; \"Song\" will be sent again to them: /dev/ttyUSB0 is in "
     "use by another program; ttyUSB2: the encoder stopped taking data"},
    {"a_retry_counts_the_encoders_it_skipped",
     {SendOutcome::CouldNotOpen,
      {Result("ttyUSB0", SendOutcome::NothingToSend),
       Result("ttyUSB1", SendOutcome::CouldNotOpen, PortProblemKind::PermissionDenied)}},
     "Could not send to 1 of 2 encoders:\n/dev/ttyUSB1: permission denied. The user must be a "
     "member of the dialout group (adduser USER dialout), then log in again",
     ""},
    {"all_sent", {SendOutcome::Sent, {Result("a", SendOutcome::Sent), Result("b", SendOutcome::Sent)}}, "", ""},
    {"told_to_stop_is_no_failure_to_show",
     {SendOutcome::Interrupted,
      {Result("a", SendOutcome::Interrupted), Result("b", SendOutcome::CouldNotOpen, PortProblemKind::Missing)}},
     "",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Reports, SendReportWordsTest, testing::ValuesIn(kWordsCases),
                         [](const testing::TestParamInfo<WordsCase>& info) {
                             return std::string(info.param.name);
                         });
}
