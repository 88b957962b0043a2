#include <chrono>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "encoder/EncoderLink.h"
#include "platform/Pause.h"
#include "platform/SerialPort.h"
#include "support/PauseStubs.h"
#include "support/PtyPair.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The longest a send may take on a line that stopped: a write that stalls, then a drain that
// stalls, and a generous margin for a busy machine.
constexpr auto kSendBound = std::chrono::seconds(6);

enum class Fault
{
    ReaderStopped,   // the encoder stops reading: the line's buffer is full before the send
    XoffReceived,    // the encoder sent XOFF and the line honours it (IXON as found)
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

// The pause between frames, where the device is pulled in the MasterClosed cases: what the
// first frame put on the line is kept, then the master goes away.
PtyPair* s_unplugAtFirstPause = nullptr;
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

void StopOutputWithXoff(PtyPair& pty)
{
    termios line;
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &line), 0);
    line.c_iflag |= IXON;
    line.c_cc[VSTOP] = 0x13;  // the pair starts with no stop and start characters at all
    line.c_cc[VSTART] = 0x11;
    ASSERT_EQ(tcsetattr(pty.SlaveFd(), TCSANOW, &line), 0);
    ASSERT_EQ(write(pty.MasterFd(), "\x13", 1), 1);
    usleep(200 * 1000);  // the line discipline takes the XOFF in on a work queue
}

class EncoderLinkFaultTest : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsOpen());
        s_pauses = 0;
        s_unplugAtFirstPause = nullptr;
        s_beforeUnplug.clear();
        m_link.SetPortName(m_pty.SlavePath());
        m_link.SetProtocol(GetParam().protocol);
    }

    void TearDown() override
    {
        s_unplugAtFirstPause = nullptr;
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
    case Fault::XoffReceived:
        StopOutputWithXoff(m_pty);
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
    {"PcsXoff", EncoderProtocol::PcsElectronics, Fault::XoffReceived, SendOutcome::EncoderStalled},
    {"PiraXoff", EncoderProtocol::Pira, Fault::XoffReceived, SendOutcome::EncoderStalled},
    {"PcsMasterClosed", EncoderProtocol::PcsElectronics, Fault::MasterClosed,
     SendOutcome::EncoderGone},
    {"PiraMasterClosed", EncoderProtocol::Pira, Fault::MasterClosed, SendOutcome::EncoderGone},
};

INSTANTIATE_TEST_SUITE_P(Cases, EncoderLinkFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info)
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
