// What Connect and Test connection learn of the listed ports before anything is sent: every
// port checked at once, a UDP encoder never vouched for, and advice that fits what was typed.
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/encoder/PortCheck.h"
#include "engine/platform/NetworkPort.h"
#include "engine/station/StationTexts.h"
#include "support/LoopbackListener.h"
#include "support/PortProblemPrint.h"

namespace
{
using Clock = std::chrono::steady_clock;
using Protocol = LoopbackListener::Protocol;

// Ten encoders that do not answer: the check took 2 s for each, one after another (20 s with
// the window frozen). Together they take one connect limit.
TEST(PortCheckTest, TenEncodersThatDoNotAnswerAreCheckedAtOnce)
{
    std::vector<std::unique_ptr<LoopbackListener>> listeners;
    std::vector<int> held;
    wxString list;
    for (int i = 0; i < 10; ++i)
    {
        listeners.push_back(std::make_unique<LoopbackListener>(Protocol::Tcp, "127.0.0.1", 0, 0));
        ASSERT_TRUE(listeners.back()->IsOpen());
        const std::vector<int> clients = FillAcceptQueue(*listeners.back());
        held.insert(held.end(), clients.begin(), clients.end());
        list += wxString::FromUTF8(listeners.back()->PortName()) + ";";
    }
    EncoderLink link;
    link.SetPortName(list);

    const Clock::time_point start = Clock::now();
    const std::vector<EncoderPortCheck> checks = link.CheckPorts();
    const Clock::duration took = Clock::now() - start;

    ASSERT_EQ(checks.size(), 10u);
    for (std::size_t i = 0; i < checks.size(); ++i)
    {
        EXPECT_EQ(checks[i].portName, wxString::FromUTF8(listeners[i]->PortName())) << i;
        EXPECT_EQ(checks[i].problem.kind, PortProblemKind::TimedOut) << i;
    }
    // One after another they take ten limits; at the same time, about one.
    EXPECT_LT(took, std::chrono::milliseconds(3 * NetworkPort::kConnectLimitMs));
    for (const int fd : held)
        close(fd);
}

// Nothing listens on that UDP port, and the check cannot know it: it said "works", and the
// send then failed. The check now says it cannot tell, which is no refusal.
TEST(PortCheckTest, UdpEncoderCannotBeCheckedBeforeASend)
{
    const std::string name =
        "udp://127.0.0.1:" + std::to_string(FindUnusedLoopbackPort(Protocol::Udp));
    const PortProblem problem = CheckEncoderPort(wxString::FromUTF8(name));
    EXPECT_EQ(problem.kind, PortProblemKind::NotCheckable);
    EXPECT_FALSE(problem.IsProblem()) << "Connect must accept it";
    EXPECT_EQ(problem.device, name);

    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(name));
    EXPECT_TRUE(link.CanOpenPort());

    const wxString tested = DescribeConnectionTest(link.CheckPorts());
    EXPECT_EQ(tested, wxString::FromUTF8(name) +
                          " cannot be checked before a send: a UDP encoder answers nothing, so "
                          "only a failed send would show that it is not there");
    EXPECT_EQ(DescribePortProblemBriefly(problem), "cannot be checked before a send");
    EXPECT_EQ(DescribePortsNotOpened(link.CheckPorts()).Find("works"), wxNOT_FOUND);

    // What the check can find still counts: a malformed address is refused.
    EXPECT_EQ(CheckEncoderPort("udp://127.0.0.1:0").kind, PortProblemKind::BadAddress);
}

// Beside a TCP encoder that works, the UDP one is named for what it is, not as working.
TEST(PortCheckTest, ListWithAUdpEncoderNeverSaysItWorks)
{
    LoopbackListener tcp(Protocol::Tcp);
    ASSERT_TRUE(tcp.IsOpen());
    const std::string udp =
        "udp://127.0.0.1:" + std::to_string(FindUnusedLoopbackPort(Protocol::Udp));
    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(tcp.PortName() + ";" + udp));
    ASSERT_TRUE(link.CanOpenPort());

    const wxString text = DescribeConnectionTest(link.CheckPorts());
    EXPECT_EQ(text, "Every port that can be checked works:\n" +
                        wxString::FromUTF8(tcp.PortName()) + ": works\n" +
                        wxString::FromUTF8(udp) +
                        " cannot be checked before a send: a UDP encoder answers nothing, so "
                        "only a failed send would show that it is not there");
}

struct AdviceCase
{
    const char* name;
    const char* portName;
    PortProblemKind kind;
    const char* text;
};

void PrintTo(const AdviceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PortAdviceTest : public testing::TestWithParam<AdviceCase>
{
};

// A network encoder typed without its scheme was sent to look at the cable, and /dev/null was
// "in use by another program" (whichever process had it open): each now gets the advice that
// fits.
TEST_P(PortAdviceTest, TheCheckSaysWhatFits)
{
    const PortProblem problem = CheckEncoderPort(GetParam().portName);
    EXPECT_EQ(problem.kind, GetParam().kind);
    EXPECT_EQ(DescribePortProblem(problem), wxString::FromUTF8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortAdviceTest,
    testing::Values(
        AdviceCase{"HostAndPort", "127.0.0.20:4001", PortProblemKind::Missing,
                   "/dev/127.0.0.20:4001 does not exist: did you mean tcp://127.0.0.20:4001?"},
        AdviceCase{"NameAndPort", "encoder.lan:4001", PortProblemKind::Missing,
                   "/dev/encoder.lan:4001 does not exist: did you mean tcp://encoder.lan:4001?"},
        AdviceCase{"Ipv6AndPort", "[::1]:4001", PortProblemKind::Missing,
                   "/dev/[::1]:4001 does not exist: did you mean tcp://[::1]:4001?"},
        // No port number after the colon, or one out of range: nothing to suggest.
        AdviceCase{"NoPortNumber", "telvio-no-such-port:x", PortProblemKind::Missing,
                   "/dev/telvio-no-such-port:x does not exist: check the cable or the USB "
                   "adapter"},
        AdviceCase{"PortOutOfRange", "127.0.0.20:70000", PortProblemKind::Missing,
                   "/dev/127.0.0.20:70000 does not exist: check the cable or the USB adapter"},
        AdviceCase{"PlainMissingDevice", "ttyTelvioMissing", PortProblemKind::Missing,
                   "/dev/ttyTelvioMissing does not exist: check the cable or the USB adapter"},
        // Every process has /dev/null open; it is no serial line, whoever holds it.
        AdviceCase{"DevNull", "/dev/null", PortProblemKind::NotATerminal,
                   "/dev/null is not a serial line"}),
    [](const testing::TestParamInfo<AdviceCase>& info) { return std::string(info.param.name); });

// /dev/null held with a lock by another program is still reported as no serial line.
TEST(PortCheckTest, DevNullLockedElsewhereIsStillNoSerialLine)
{
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0)
    {
        const int fd = open("/dev/null", O_RDWR);
        const char answer = fd >= 0 && flock(fd, LOCK_EX) == 0 ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1)
            _exit(2);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(1, read(ready[0], &answer, 1));
    const PortProblem problem = CheckEncoderPort("/dev/null");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    ASSERT_EQ('1', answer);
    EXPECT_EQ(problem.kind, PortProblemKind::NotATerminal);
}
}
