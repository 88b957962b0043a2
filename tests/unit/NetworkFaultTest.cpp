// Encoders on the network that cannot be reached, or stop taking data: each ends the send with
// its reason, within the bounds. Loopback only; host names are answered by the test itself, so
// no name server is ever asked.
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/platform/HostResolver.h"
#include "engine/platform/Interruption.h"
#include "engine/platform/NetworkPort.h"
#include "support/LoopbackListener.h"
#include "support/PauseStubs.h"
#include "support/PortProblemPrint.h"

namespace
{
using Clock = std::chrono::steady_clock;
using Protocol = LoopbackListener::Protocol;

// The longest a failing send may take: the 2 s bound of a connect or a stalled write, a stalled
// drain after it, and a generous margin for a busy machine.
constexpr auto kSendBound = std::chrono::seconds(8);

// Answers host names for the life of the object: "encoder.test" is the given addresses, any
// other name is unknown; "slow.test" answers only after a long time.
class ScopedHostAnswers
{
public:
    explicit ScopedHostAnswers(std::vector<std::string> encoderAddresses = {"127.0.0.1"})
        : m_previous(SetHostNameLookupForTests([encoderAddresses](const std::string& host) {
              if (host == "slow.test")
                  std::this_thread::sleep_for(std::chrono::seconds(5));
              if (host == "encoder.test")
                  return HostAnswer{0, encoderAddresses};
              return HostAnswer{EAI_NONAME, {}};
          }))
    {
    }
    ~ScopedHostAnswers() { SetHostNameLookupForTests(m_previous); }

private:
    HostNameLookup m_previous;
};

std::string Name(Protocol protocol, const std::string& host, std::uint16_t port)
{
    return (protocol == Protocol::Tcp ? "tcp://" : "udp://") + host + ":" + std::to_string(port);
}

// ---- a port that will not open ----

struct OpenFailureCase
{
    const char* name;
    // The port name; given the port of a TCP listener nobody accepts on and an unused port.
    std::function<std::string(std::uint16_t unusedTcp)> portName;
    PortProblemKind kind;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class NetworkOpenFailureTest : public testing::TestWithParam<OpenFailureCase>
{
};

// Connect and Test connection (CheckPort) and a send say the same thing, naming the port as
// written; a send that cannot connect writes nothing and pauses never.
TEST_P(NetworkOpenFailureTest, SendAndCheckSayWhy)
{
    ScopedHostAnswers answers;
    const std::string portName = GetParam().portName(FindUnusedLoopbackPort(Protocol::Tcp));
    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(portName));
    link.SetProtocol(EncoderProtocol::Pira);

    const PortProblem checked = link.CheckPort();
    EXPECT_EQ(checked.kind, GetParam().kind);
    EXPECT_EQ(checked.device, portName);

    const auto start = Clock::now();
    EXPECT_EQ(link.Send("RADIO", "Song"), SendOutcome::CouldNotOpen);
    EXPECT_LT(Clock::now() - start, kSendBound);
    EXPECT_EQ(link.GetLastSendProblem().kind, GetParam().kind);
    EXPECT_EQ(link.GetLastSendProblem().device, portName);
}

const OpenFailureCase kOpenFailureCases[] = {
    {"NobodyListens", [](std::uint16_t unused) { return Name(Protocol::Tcp, "127.0.0.1", unused); },
     PortProblemKind::ConnectionRefused},
    {"UnknownHostTcp", [](std::uint16_t) { return std::string("tcp://nowhere.test:4001"); },
     PortProblemKind::UnknownHost},
    {"UnknownHostUdp", [](std::uint16_t) { return std::string("udp://nowhere.test:4001"); },
     PortProblemKind::UnknownHost},
    // A name server that does not answer holds the window no longer than the bound.
    {"LookupTooSlow", [](std::uint16_t) { return std::string("tcp://slow.test:4001"); },
     PortProblemKind::TimedOut},
    {"PortOutOfRange", [](std::uint16_t) { return std::string("tcp://127.0.0.1:70000"); },
     PortProblemKind::BadAddress},
    {"NoPort", [](std::uint16_t) { return std::string("udp://127.0.0.1"); },
     PortProblemKind::BadAddress},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetworkOpenFailureTest, testing::ValuesIn(kOpenFailureCases),
                         [](const testing::TestParamInfo<OpenFailureCase>& info)
                         { return std::string(info.param.name); });

// A name's addresses are tried in turn: the first one refuses, the second takes the send.
TEST(NetworkHostNameTest, ANameReachesTheEncoderThroughItsAddresses)
{
    LoopbackListener listener(Protocol::Tcp);
    ASSERT_TRUE(listener.IsOpen());
    // 127.0.0.2 on the listener's port: loopback, and nothing listens there.
    ScopedHostAnswers answers({"127.0.0.2", "127.0.0.1"});
    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(Name(Protocol::Tcp, "encoder.test", listener.Port())));
    link.SetProtocol(EncoderProtocol::Pira);
    ScopedPause noPause;

    EXPECT_EQ(link.CheckPort().kind, PortProblemKind::None);
    // The check's connection carried nothing.
    EXPECT_EQ(listener.AcceptAndReadAll(2000), "");
    EXPECT_EQ(link.Send("RADIO", "Song"), SendOutcome::Sent);
    const std::optional<std::string> sent = listener.AcceptAndReadAll(2000);
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->find("DPS1=RADIO\r"), std::string::npos) << *sent;
}

// ---- a connection that is never made ----

TEST(NetworkConnectTest, AConnectThatGetsNoAnswerTimesOut)
{
    LoopbackListener listener(Protocol::Tcp, "127.0.0.1", 0, 0);
    ASSERT_TRUE(listener.IsOpen());
    const std::vector<int> clients = FillAcceptQueue(listener);
    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(listener.PortName()));
    link.SetProtocol(EncoderProtocol::PcsElectronics);

    const auto start = Clock::now();
    EXPECT_EQ(link.Send("RADIO", "Song"), SendOutcome::CouldNotOpen);
    EXPECT_LT(Clock::now() - start, kSendBound);
    EXPECT_EQ(link.GetLastSendProblem().kind, PortProblemKind::TimedOut);
    for (const int fd : clients)
        close(fd);
}

// SIGTERM in the service: a connect in progress ends on the request, not at the bound. Run in
// a child, since the request holds for the rest of the process.
TEST(NetworkConnectTest, AnInterruptionEndsAConnectInProgress)
{
    LoopbackListener listener(Protocol::Tcp, "127.0.0.1", 0, 0);
    ASSERT_TRUE(listener.IsOpen());
    const std::vector<int> clients = FillAcceptQueue(listener);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            RequestInterruption();
        });
        NetworkPort port;
        const bool opened = port.Open(listener.PortName());
        stopper.join();
        // Interrupted, not timed out: the wait looked at the request.
        _exit(!opened && port.GetProblem().systemError == EINTR ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    for (const int fd : clients)
        close(fd);
}

// ---- an encoder that stops taking data ----

// A listener that accepts and never reads, with a tiny receive buffer: the bytes back up, and
// the send ends Stalled within the bound instead of waiting for good.
TEST(NetworkStallTest, AnEncoderThatNeverReadsStallsTheSend)
{
    LoopbackListener listener(Protocol::Tcp, "127.0.0.1", 1);
    ASSERT_TRUE(listener.IsOpen());
    ScopedPause noPause;

    NetworkPort port;
    ASSERT_TRUE(port.Open(listener.PortName()));
    const int accepted = listener.Accept(2000);
    ASSERT_GE(accepted, 0);
    const std::string lots(16 * 1024 * 1024, 'x');
    auto start = Clock::now();
    EXPECT_EQ(port.Write(lots), PortWriteStatus::Stalled);
    EXPECT_LT(Clock::now() - start, kSendBound);
    start = Clock::now();
    EXPECT_EQ(port.Close(), PortWriteStatus::Stalled);
    EXPECT_LT(Clock::now() - start, kSendBound);
    close(accepted);

    // A whole PCS-Electronics send, more than the encoder's buffer holds: the drain stalls.
    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(listener.PortName()));
    link.SetProtocol(EncoderProtocol::PcsElectronics);
    start = Clock::now();
    EXPECT_EQ(link.Send("HELLO WORLD RADIO", std::string(64, 'R')), SendOutcome::EncoderStalled);
    EXPECT_LT(Clock::now() - start, kSendBound);
}

// ---- UDP to a port nobody listens on ----

class UdpRefusedTest : public testing::TestWithParam<EncoderProtocol>
{
};

// The host's ICMP refusal of the first datagram shows on a later send: the encoder is gone.
// Connecting cannot tell, as a UDP "connection" sends nothing: the check says so, and is no
// refusal.
TEST_P(UdpRefusedTest, TheRefusalEndsTheSendAsGone)
{
    const std::string portName =
        Name(Protocol::Udp, "127.0.0.1", FindUnusedLoopbackPort(Protocol::Udp));
    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(portName));
    link.SetProtocol(GetParam());
    EXPECT_EQ(link.CheckPort().kind, PortProblemKind::NotCheckable);
    EXPECT_TRUE(link.CanOpenPort());
    // The pauses are real, short as they are, so the refusal has time to come back.
    EXPECT_EQ(link.Send("RADIO", "Song"), SendOutcome::EncoderGone);
    EXPECT_EQ(link.GetLastSendProblem().kind, PortProblemKind::None);
}

INSTANTIATE_TEST_SUITE_P(Protocols, UdpRefusedTest,
                         testing::Values(EncoderProtocol::Pira, EncoderProtocol::PcsElectronics),
                         [](const testing::TestParamInfo<EncoderProtocol>& info) {
                             return std::string(info.param == EncoderProtocol::Pira ? "Pira"
                                                                                    : "Pcs");
                         });
}
