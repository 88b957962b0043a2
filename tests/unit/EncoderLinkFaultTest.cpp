#include <chrono>
#include <fstream>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/platform/Pause.h"
#include "engine/platform/SerialPort.h"
#include "support/PauseStubs.h"
#include "support/PortProblemPrint.h"
#include "support/PtyPair.h"
#include "support/TempFolder.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The longest a send may take on a line that stopped: a write that stalls, then a drain that
// stalls, and a generous margin for a busy machine.
constexpr auto kSendBound = std::chrono::seconds(6);

enum class Fault
{
    ReaderStopped,   // the encoder stops reading: the line's buffer is full before the send
    XoffBefore,      // a stray XOFF came before the send, on a line that honours it (IXON)
    XoffDuring,      // the encoder sends XOFF after the first frame or line
    MasterClosed,    // the device vanishes after the first frame or line
};

struct FaultCase
{
    const char* name;
    EncoderProtocol protocol;
    Fault fault;
    SendOutcome outcome;
};

void PrintTo(const FaultCase& faultCase, std::ostream* os)
{
    *os << faultCase.name;
}

void SendXoff(PtyPair& pty);

// The pause between frames, where the device is pulled in the MasterClosed cases (what the
// first frame put on the line is kept, then the master goes away) and the encoder says XOFF in
// the XoffDuring cases.
PtyPair* s_unplugAtFirstPause = nullptr;
PtyPair* s_xoffAtFirstPause = nullptr;
int s_pauses = 0;
std::string s_beforeUnplug;

void CountingPause(unsigned long)
{
    ++s_pauses;
    if (s_unplugAtFirstPause && s_pauses == 1)
    {
        s_beforeUnplug = s_unplugAtFirstPause->ReadAvailable(100);
        s_unplugAtFirstPause->CloseMaster();
    }
    if (s_xoffAtFirstPause && s_pauses == 1)
        SendXoff(*s_xoffAtFirstPause);
}

// Writes from a slave descriptor of the test's own until the pty takes no more. The kernel
// moves bytes on to the reader's side in the background, so it is filled until a rest changes
// nothing.
void FillLineBuffer(PtyPair& pty)
{
    const int fd = open(pty.SlavePath().c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::size_t total = 0;
    for (int quietRounds = 0; quietRounds < 3;)
    {
        std::size_t round = 0;
        ssize_t written = 0;
        while ((written = write(fd, "f", 1)) > 0)
            round += static_cast<std::size_t>(written);
        total += round;
        quietRounds = round == 0 ? quietRounds + 1 : 0;
        usleep(50 * 1000);
    }
    close(fd);
    ASSERT_GT(total, 0u);
}

void HonourXonXoff(PtyPair& pty)
{
    termios line;
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &line), 0);
    line.c_iflag |= IXON;
    line.c_cc[VSTOP] = 0x13;  // the pair starts with no stop and start characters at all
    line.c_cc[VSTART] = 0x11;
    ASSERT_EQ(tcsetattr(pty.SlaveFd(), TCSANOW, &line), 0);
}

void SendXoff(PtyPair& pty)
{
    ASSERT_EQ(write(pty.MasterFd(), "\x13", 1), 1);
    usleep(200 * 1000);  // the line discipline takes the XOFF in on a work queue
}

void StopOutputWithXoff(PtyPair& pty)
{
    HonourXonXoff(pty);
    if (!testing::Test::HasFatalFailure())
        SendXoff(pty);
}

// What a send puts on a line that nothing disturbs, from a link as fresh as the one under test.
std::string UndisturbedSend(EncoderProtocol protocol)
{
    PtyPair pty;
    EncoderLink link;
    link.SetPortName(pty.SlavePath());
    link.SetProtocol(protocol);
    link.Send("RADIO", "Song A by Someone");
    return pty.ReadAvailable(200);
}

class EncoderLinkFaultTest : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsOpen());
        s_pauses = 0;
        s_unplugAtFirstPause = nullptr;
        s_xoffAtFirstPause = nullptr;
        s_beforeUnplug.clear();
        m_link.SetPortName(m_pty.SlavePath());
        m_link.SetProtocol(GetParam().protocol);
    }

    void TearDown() override
    {
        s_unplugAtFirstPause = nullptr;
        s_xoffAtFirstPause = nullptr;
    }

    PtyPair m_pty;
    EncoderLink m_link;
    ScopedPause m_pause{CountingPause};
};

TEST_P(EncoderLinkFaultTest, SendEndsWithinTheBoundAndSaysWhy)
{
    switch (GetParam().fault)
    {
    case Fault::ReaderStopped:
        FillLineBuffer(m_pty);
        break;
    case Fault::XoffBefore:
        StopOutputWithXoff(m_pty);
        break;
    case Fault::XoffDuring:
        HonourXonXoff(m_pty);
        s_xoffAtFirstPause = &m_pty;
        break;
    case Fault::MasterClosed:
        s_unplugAtFirstPause = &m_pty;
        break;
    }
    if (HasFatalFailure())
        return;

    const Clock::time_point start = Clock::now();
    const SendOutcome outcome = m_link.Send("RADIO", "Song A by Someone");
    const auto took = Clock::now() - start;

    EXPECT_EQ(outcome, GetParam().outcome);
    EXPECT_LT(took, kSendBound) << "the send held the caller for "
                                << std::chrono::duration_cast<std::chrono::milliseconds>(took)
                                       .count()
                                << " ms";
    if (GetParam().fault == Fault::MasterClosed)
    {
        EXPECT_EQ(s_pauses, 1) << "frames went on after the device vanished";
        EXPECT_FALSE(s_beforeUnplug.empty()) << "the first frame never went out";
        return;
    }
    // A stray XOFF before the send stopped the tty's output for good: every later send
    // stalled with nothing sent until an XON came.
    if (GetParam().fault == Fault::XoffBefore)
    {
        EXPECT_EQ(UndisturbedSend(GetParam().protocol), m_pty.ReadAvailable(200));
    }
    // Nothing of the send is left holding the device: it opens again, and not exclusively.
    EXPECT_FALSE(m_pty.IsSlaveExclusive());
    SerialPort again;
    EXPECT_TRUE(again.Open(m_pty.SlavePath())) << "the stalled send kept the port";
}

const FaultCase kFaultCases[] = {
    {"PcsReaderStopped", EncoderProtocol::PcsElectronics, Fault::ReaderStopped,
     SendOutcome::EncoderStalled},
    {"PiraReaderStopped", EncoderProtocol::Pira, Fault::ReaderStopped,
     SendOutcome::EncoderStalled},
    {"PcsXoffBefore", EncoderProtocol::PcsElectronics, Fault::XoffBefore, SendOutcome::Sent},
    {"PiraXoffBefore", EncoderProtocol::Pira, Fault::XoffBefore, SendOutcome::Sent},
    {"PcsXoffDuring", EncoderProtocol::PcsElectronics, Fault::XoffDuring,
     SendOutcome::EncoderStalled},
    {"PiraXoffDuring", EncoderProtocol::Pira, Fault::XoffDuring, SendOutcome::EncoderStalled},
    {"PcsMasterClosed", EncoderProtocol::PcsElectronics, Fault::MasterClosed,
     SendOutcome::EncoderGone},
    {"PiraMasterClosed", EncoderProtocol::Pira, Fault::MasterClosed, SendOutcome::EncoderGone},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncoderLinkFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info)
                         { return std::string(info.param.name); });

// ---- why the port would not do, for whoever words it ----

enum class PortPath
{
    Terminal,   // a pty slave
    Missing,    // a path in a temporary folder that names nothing
    PlainFile,  // a file, which opens but is no line
};

struct PortProblemCase
{
    const char* name;
    PortPath path;
    SendOutcome outcome;
    PortProblemKind kind;
};

void PrintTo(const PortProblemCase& problemCase, std::ostream* os)
{
    *os << problemCase.name;
}

class EncoderLinkPortProblemTest : public ::testing::TestWithParam<PortProblemCase>
{
};

TEST_P(EncoderLinkPortProblemTest, SendAndCheckNameTheDeviceAndWhy)
{
    const ScopedPause quick(CountingPause);
    PtyPair pty;
    TempFolder folder;
    ASSERT_TRUE(pty.IsOpen() && folder.IsOk());
    std::string path = pty.SlavePath();
    if (GetParam().path == PortPath::Missing)
        path = folder / "ttyUSB9";
    if (GetParam().path == PortPath::PlainFile)
    {
        path = folder / "port.txt";
        std::ofstream(path) << "text";
    }

    EncoderLink link;
    link.SetPortName(path);
    for (EncoderProtocol protocol : {EncoderProtocol::PcsElectronics, EncoderProtocol::Pira})
    {
        link.SetProtocol(protocol);
        EXPECT_EQ(GetParam().outcome, link.Send("RADIO", "Song A"));
        EXPECT_EQ(GetParam().kind, link.GetLastSendProblem().kind);
        EXPECT_EQ(path, link.GetLastSendProblem().device);
    }
    const PortProblem checked = link.CheckPort();
    EXPECT_EQ(GetParam().kind, checked.kind);
    EXPECT_EQ(path, checked.device);
    EXPECT_EQ(GetParam().kind == PortProblemKind::None, link.CanOpenPort());

    // A send that opens nothing leaves no problem behind from the one before.
    link.SetProtocol(std::nullopt);
    EXPECT_EQ(SendOutcome::NothingToSend, link.Send("RADIO", "Song A"));
    EXPECT_FALSE(link.GetLastSendProblem().IsProblem());
}

const PortProblemCase kPortProblemCases[] = {
    {"Terminal", PortPath::Terminal, SendOutcome::Sent, PortProblemKind::None},
    {"Missing", PortPath::Missing, SendOutcome::CouldNotOpen, PortProblemKind::Missing},
    {"PlainFile", PortPath::PlainFile, SendOutcome::CouldNotConfigure,
     PortProblemKind::NotATerminal},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncoderLinkPortProblemTest, ::testing::ValuesIn(kPortProblemCases),
                         [](const ::testing::TestParamInfo<PortProblemCase>& info)
                         { return std::string(info.param.name); });

// A PIRA send cut after its LABPER= line: the encoder may have restarted meanwhile and lost its
// label period and PS mode, so the cache is forgotten and the next send that goes out, on a line
// that works again, tells it both. (A power-cycled encoder used to scroll when it should split
// until the operator changed the delay.)
TEST(PiraCacheAfterFaultTest, FailedSendForgetsWhatTheEncoderWasTold)
{
    const ScopedPause counting(CountingPause);
    s_pauses = 0;
    s_beforeUnplug.clear();
    EncoderLink link;
    link.SetProtocol(EncoderProtocol::Pira);
    link.SetDelay(RdsDelay::FromSeconds(5));
    {
        PtyPair first;
        ASSERT_TRUE(first.IsOpen());
        s_unplugAtFirstPause = &first;
        link.SetPortName(first.SlavePath());
        EXPECT_EQ(link.Send("RADIO", "Song A"), SendOutcome::EncoderGone);
        s_unplugAtFirstPause = nullptr;
    }
    EXPECT_EQ(s_beforeUnplug.rfind("LABPER=", 0), 0u) << s_beforeUnplug;
    EXPECT_EQ(link.GetPiraCache().lastDelaySent, -1);
    EXPECT_EQ(link.GetPiraCache().lastSplitSent, -1);

    PtyPair second;
    ASSERT_TRUE(second.IsOpen());
    link.SetPortName(second.SlavePath());
    EXPECT_EQ(link.Send("RADIO", "Song A"), SendOutcome::Sent);
    const std::string sent = second.ReadAvailable(200);
    EXPECT_EQ(sent.rfind("LABPER=", 0), 0u) << sent;
    EXPECT_NE(sent.find("DPS1MOD=2\r"), std::string::npos) << sent;

    // A send that went out keeps the cache, as always: the third tells neither again.
    EXPECT_EQ(link.Send("RADIO", "Song B"), SendOutcome::Sent);
    const std::string third = second.ReadAvailable(200);
    EXPECT_EQ(third.find("LABPER="), std::string::npos) << third;
    EXPECT_EQ(third.find("DPS1MOD="), std::string::npos) << third;
}
}
