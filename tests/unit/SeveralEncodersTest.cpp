// A port list: which encoders it names, and a send to all of them at once on real
// pseudo-terminals, each encoder with its own PIRA cache and its own outcome.
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/encoder/EncoderPortList.h"
#include "engine/platform/SerialPort.h"
#include "support/PauseStubs.h"
#include "support/PortProblemPrint.h"
#include "support/SeveralEncoders.h"
#include "support/StreamDrain.h"
#include "support/TempFolder.h"

namespace
{
// ---- The list.

struct ListCase
{
    const char* name;
    const char* text;
    std::vector<const char*> ports;
};

void PrintTo(const ListCase& listCase, std::ostream* os)
{
    *os << listCase.name;
}

class EncoderPortListTest : public testing::TestWithParam<ListCase>
{
};

TEST_P(EncoderPortListTest, NamesEachEncoderOnce)
{
    std::vector<wxString> expected;
    for (const char* port : GetParam().ports)
        expected.emplace_back(port);
    EXPECT_EQ(ListEncoderPorts(GetParam().text), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncoderPortListTest,
    testing::Values(
        // Without ';' the text is the one port exactly as typed, as it always was.
        ListCase{"single_name", "ttyUSB0", {"ttyUSB0"}},
        ListCase{"single_name_keeps_its_spaces", " ttyUSB0 ", {" ttyUSB0 "}},
        ListCase{"nothing", "", {""}},
        ListCase{"two", "ttyUSB0;/dev/ttyUSB1", {"ttyUSB0", "/dev/ttyUSB1"}},
        ListCase{"spaces_trimmed", "  ttyUSB0 ;\t/dev/ttyUSB1  ", {"ttyUSB0", "/dev/ttyUSB1"}},
        ListCase{"empty_entries_left_out", ";ttyUSB0;; ;ttyUSB1;", {"ttyUSB0", "ttyUSB1"}},
        ListCase{"one_entry_and_a_separator", "ttyUSB0;", {"ttyUSB0"}},
        ListCase{"separators_only", " ; ;", {""}},
        ListCase{"same_name_twice", "ttyUSB0;ttyUSB1;ttyUSB0", {"ttyUSB0", "ttyUSB1"}},
        ListCase{"one_device_two_names", "COM1;/dev/ttyS0;ttyS0;com1", {"COM1"}},
        ListCase{"short_and_full_path", "ttyUSB3;/dev/ttyUSB3", {"ttyUSB3"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(EncoderPortListLinkTest, ALinkAndTheDeviceItLeadsToAreOneEncoder)
{
    PtyPair pty;
    TempFolder folder;
    ASSERT_TRUE(pty.IsOpen() && folder.IsOk());
    const std::string link = folder / "rds-encoder";
    ASSERT_EQ(symlink(pty.SlavePath().c_str(), link.c_str()), 0);

    EXPECT_EQ(ListEncoderPorts(JoinPortNames({link, pty.SlavePath()})),
              std::vector<wxString>{wxString(link)});
}

// ---- Sending to several encoders.

constexpr std::size_t kEncoders = 3;

LinkSettings SettingsFor(const wxString& portName, EncoderProtocol protocol)
{
    LinkSettings settings;
    settings.portName = portName;
    settings.protocol = protocol;
    settings.delay = RdsDelay::FromSeconds(5);
    return settings;
}

class SeveralEncodersTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_ptys.AreOpen()); }

    wxString AllPorts() const
    {
        return JoinPortNames({m_ptys.Path(0), m_ptys.Path(1), m_ptys.Path(2)});
    }

    // Sends and returns what each encoder received.
    std::vector<std::string> Send(const wxString& ps, const wxString& rt)
    {
        std::vector<std::unique_ptr<StreamDrain>> drains;
        for (std::size_t index = 0; index < kEncoders; ++index)
            drains.push_back(std::make_unique<StreamDrain>(m_ptys[index]));
        m_outcome = m_link.Send(ps, rt);
        std::vector<std::string> received;
        for (auto& drain : drains)
            received.push_back(drain->Finish());
        return received;
    }

    EncoderPtys m_ptys{kEncoders};
    EncoderLink m_link;
    SendOutcome m_outcome = SendOutcome::NothingToSend;
    ScopedPause m_noPause;
};

TEST_F(SeveralEncodersTest, EachEncoderGetsTheBytesOfAOneEncoderSend)
{
    for (EncoderProtocol protocol : {EncoderProtocol::Pira, EncoderProtocol::PcsElectronics})
    {
        SCOPED_TRACE(protocol == EncoderProtocol::Pira ? "PIRA" : "PCS-Electronics");
        EncoderLink link;
        link.Configure(SettingsFor(AllPorts(), protocol));
        const std::string expected =
            OneEncoderBytes(SettingsFor("", protocol), "RADIO ONE", "Artist - Song");
        ASSERT_FALSE(expected.empty());

        std::vector<std::unique_ptr<StreamDrain>> drains;
        for (std::size_t index = 0; index < kEncoders; ++index)
            drains.push_back(std::make_unique<StreamDrain>(m_ptys[index]));
        EXPECT_EQ(link.Send("RADIO ONE", "Artist - Song"), SendOutcome::Sent);
        for (std::size_t index = 0; index < kEncoders; ++index)
            EXPECT_EQ(drains[index]->Finish(), expected) << "encoder " << index;

        const SendReport& report = link.GetLastSendReport();
        ASSERT_EQ(report.encoders.size(), kEncoders);
        for (std::size_t index = 0; index < kEncoders; ++index)
        {
            EXPECT_EQ(report.encoders[index].portName, m_ptys.Path(index));
            EXPECT_EQ(report.encoders[index].outcome, SendOutcome::Sent);
        }
    }
}

// Holds each encoder's first pause until every encoder has reached its own, or gives up after
// a while: sends that ran one after another never meet there.
std::mutex s_meetingLock;
std::condition_variable s_meetingChanged;
std::size_t s_atFirstPause = 0;
bool s_allMet = false;
thread_local bool t_paused = false;

void MeetAtFirstPause(unsigned long)
{
    if (t_paused)
        return;
    t_paused = true;
    std::unique_lock<std::mutex> lock(s_meetingLock);
    if (++s_atFirstPause == kEncoders)
        s_allMet = true;
    s_meetingChanged.notify_all();
    s_meetingChanged.wait_for(lock, std::chrono::seconds(5), [] { return s_allMet; });
}

TEST_F(SeveralEncodersTest, EncodersAreSentToAtTheSameTime)
{
    s_atFirstPause = 0;
    s_allMet = false;
    t_paused = false;
    ScopedPause meeting(MeetAtFirstPause);
    m_link.Configure(SettingsFor(AllPorts(), EncoderProtocol::Pira));
    Send("RADIO", "Song");
    EXPECT_EQ(m_outcome, SendOutcome::Sent);
    EXPECT_TRUE(s_allMet) << s_atFirstPause << " of " << kEncoders
                          << " sends were in progress together";
}

TEST_F(SeveralEncodersTest, AnEncoderThatMissedASendIsToldEverythingAgainAndTheOthersOnlyChanges)
{
    m_link.Configure(SettingsFor(AllPorts(), EncoderProtocol::Pira));
    const std::string everything = "LABPER=9\rDPS1MOD=2\rDPS1=RADIO\rRT1=First\r";
    EXPECT_EQ(Send("RADIO", "First"), std::vector<std::string>(kEncoders, everything));

    {
        // The second encoder is held by another user of the port meanwhile.
        SerialPort holder;
        ASSERT_TRUE(holder.Open(m_ptys.Path(1)));
        EXPECT_EQ(Send("RADIO", "Second"),
                  (std::vector<std::string>{"DPS1=RADIO\rRT1=Second\r", "",
                                            "DPS1=RADIO\rRT1=Second\r"}));
    }
    EXPECT_EQ(m_outcome, SendOutcome::CouldNotOpen);
    const SendReport& failed = m_link.GetLastSendReport();
    ASSERT_EQ(failed.Failed().size(), 1u);
    EXPECT_EQ(failed.Failed().front().portName, m_ptys.Path(1));
    EXPECT_EQ(failed.Failed().front().problem.kind, PortProblemKind::HeldByAnotherProgram);
    EXPECT_EQ(m_link.GetLastSendProblem().device, m_ptys.Path(1));
    EXPECT_EQ(m_link.GetChannels()[1].piraCache.lastDelaySent, -1) << "its cache forgotten";
    EXPECT_EQ(m_link.GetChannels()[0].piraCache.lastDelaySent, 5);

    EXPECT_EQ(Send("RADIO", "Third"),
              (std::vector<std::string>{"DPS1=RADIO\rRT1=Third\r",
                                        "LABPER=9\rDPS1MOD=2\rDPS1=RADIO\rRT1=Third\r",
                                        "DPS1=RADIO\rRT1=Third\r"}));
    EXPECT_EQ(m_outcome, SendOutcome::Sent);
    EXPECT_FALSE(m_link.GetLastSendProblem().IsProblem());
}

TEST_F(SeveralEncodersTest, ARetryGoesOnlyToTheEncodersNamedAndTheReportCountsThemAll)
{
    m_link.Configure(SettingsFor(AllPorts(), EncoderProtocol::Pira));
    Send("RADIO", "First");
    std::vector<std::unique_ptr<StreamDrain>> drains;
    for (std::size_t index = 0; index < kEncoders; ++index)
        drains.push_back(std::make_unique<StreamDrain>(m_ptys[index]));
    EXPECT_EQ(m_link.Send("RADIO", "Second", std::nullopt, {wxString(m_ptys.Path(2))}),
              SendOutcome::Sent);
    EXPECT_EQ(drains[0]->Finish(), "");
    EXPECT_EQ(drains[1]->Finish(), "");
    EXPECT_EQ(drains[2]->Finish(), "DPS1=RADIO\rRT1=Second\r");
    const SendReport& report = m_link.GetLastSendReport();
    ASSERT_EQ(report.encoders.size(), kEncoders);
    EXPECT_EQ(report.encoders[0].outcome, SendOutcome::NothingToSend);
    EXPECT_EQ(report.encoders[2].outcome, SendOutcome::Sent);

    // A port no longer on the list: the send goes to every encoder that is.
    EXPECT_EQ(Send("RADIO", "Third"), std::vector<std::string>(kEncoders, "DPS1=RADIO\rRT1=Third\r"));
    EXPECT_EQ(m_link.Send("RADIO", "Fourth", std::nullopt, {wxString("/dev/gone")}),
              SendOutcome::Sent);
    for (std::size_t index = 0; index < kEncoders; ++index)
        EXPECT_EQ(m_ptys[index].ReadAvailable(100), "DPS1=RADIO\rRT1=Fourth\r") << index;
}

TEST_F(SeveralEncodersTest, AnEncoderStaysItselfWhenTheListChangesAround)
{
    m_link.Configure(SettingsFor(AllPorts(), EncoderProtocol::Pira));
    Send("RADIO", "First");
    // The third encoder leaves the list and a new one comes first: the two that stay keep what
    // they were told, the new one is told everything.
    PtyPair newcomer;
    ASSERT_TRUE(newcomer.IsOpen());
    m_link.SetPortName(JoinPortNames({newcomer.SlavePath(), m_ptys.Path(1), m_ptys.Path(0)}));
    StreamDrain newcomerDrain(newcomer);
    EXPECT_EQ(Send("RADIO", "Second"),
              (std::vector<std::string>{"DPS1=RADIO\rRT1=Second\r", "DPS1=RADIO\rRT1=Second\r",
                                        ""}));
    EXPECT_EQ(newcomerDrain.Finish(), "LABPER=9\rDPS1MOD=2\rDPS1=RADIO\rRT1=Second\r");
}

TEST_F(SeveralEncodersTest, AMissingDeviceInTheListFailsAloneAndIsNamed)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string missing = folder / "ttyMissing";
    m_link.Configure(
        SettingsFor(JoinPortNames({m_ptys.Path(0), missing, m_ptys.Path(2)}), EncoderProtocol::Pira));

    std::vector<std::string> received = Send("RADIO", "Song");
    EXPECT_EQ(received[0], "LABPER=9\rDPS1MOD=2\rDPS1=RADIO\rRT1=Song\r");
    EXPECT_EQ(received[2], received[0]);
    EXPECT_EQ(m_outcome, SendOutcome::CouldNotOpen);

    const SendReport& report = m_link.GetLastSendReport();
    ASSERT_EQ(report.Failed().size(), 1u);
    EXPECT_EQ(report.Failed().front().portName, missing);
    EXPECT_EQ(report.Failed().front().problem.kind, PortProblemKind::Missing);
    EXPECT_EQ(report.Failed().front().problem.device, missing);

    const std::vector<EncoderPortCheck> checks = m_link.CheckPorts();
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_FALSE(checks[0].problem.IsProblem());
    EXPECT_EQ(checks[1].problem.kind, PortProblemKind::Missing);
    EXPECT_FALSE(checks[2].problem.IsProblem());
    EXPECT_EQ(m_link.CheckPort().device, missing);
    EXPECT_FALSE(m_link.CanOpenPort());
}

// A single port whose name changes is still the one encoder it always was: its cache stays.
TEST_F(SeveralEncodersTest, OnePortRenamedKeepsItsCache)
{
    m_link.Configure(SettingsFor(wxString(m_ptys.Path(0)), EncoderProtocol::Pira));
    Send("RADIO", "First");
    m_link.SetPortName(m_ptys.Path(1));
    EXPECT_EQ(Send("RADIO", "Second"),
              (std::vector<std::string>{"", "DPS1=RADIO\rRT1=Second\r", ""}));
}
}
