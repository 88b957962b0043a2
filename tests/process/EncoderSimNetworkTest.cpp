// The program's sends against the simulator listening on the network, each in its own process:
// what the simulator decodes is what the program meant to say, over TCP and over UDP.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "support/BuildDir.h"
#include "support/ChildProgram.h"

namespace
{
using namespace std::chrono_literals;

struct SimCase
{
    const char* protocol;  // the --listen protocol
    EncoderProtocol encoderProtocol;
    std::vector<std::string> expectedLines;  // in this order, among others
};

void PrintTo(const SimCase& c, std::ostream* os)
{
    *os << c.protocol;
}

class EncoderSimNetworkTest : public testing::TestWithParam<SimCase>
{
protected:
    // Starts the simulator on a free loopback port; the port name it announced.
    std::string StartSim()
    {
        const std::string sim = TestBuildDir() + "/tools/encoder-sim/telvio-encoder-sim";
        EXPECT_TRUE(std::filesystem::exists(sim)) << sim << " is not built";
        EXPECT_TRUE(m_sim.Start(
            {sim, std::string("--listen=") + GetParam().protocol + ":127.0.0.1:0", "--quiet-gap-ms",
             "150"},
            EnvironmentWith({})));
        std::string line;
        EXPECT_TRUE(m_sim.ReadLine(line, 5s));
        const std::string prefix = "Encoder listening on ";
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        return line.substr(prefix.size());
    }

    ChildProgram m_sim;
};

TEST_P(EncoderSimNetworkTest, TheSimulatorShowsWhatTheProgramSent)
{
    const std::string portName = StartSim();
    ASSERT_EQ(portName.rfind(std::string(GetParam().protocol) + "://127.0.0.1:", 0), 0u);

    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(portName));
    link.SetProtocol(GetParam().encoderProtocol);
    link.SetDelay(RdsDelay::FromSeconds(4));
    // The real pauses: they are the encoder's pacing.
    EXPECT_EQ(link.Send("RADIO ONE", "Hello there"), SendOutcome::Sent);

    std::size_t next = 0;
    std::string line;
    std::vector<std::string> seen;
    while (next < GetParam().expectedLines.size() && m_sim.ReadLine(line, 5s))
    {
        seen.push_back(line);
        if (line == GetParam().expectedLines[next])
            ++next;
    }
    EXPECT_EQ(next, GetParam().expectedLines.size())
        << "missing: " << GetParam().expectedLines[std::min(next, GetParam().expectedLines.size() - 1)]
        << "\nseen:\n"
        << testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Sends, EncoderSimNetworkTest,
    testing::Values(
        SimCase{"tcp",
                EncoderProtocol::Pira,
                {"PIRA DPS1=\"RADIO ONE\": PS text",
                 "PIRA RT1=\"Hello there\": RadioText",
                 "  state: PS \"RADIO ONE\", split word by word, label period 7, RT \"Hello there\""}},
        SimCase{"udp",
                EncoderProtocol::PcsElectronics,
                {"PCS-Electronics set received (2114 bytes, 183 frames)", "  RT: \"Hello there\"",
                 "  PS page 00 \"RADIO   \" display time 4",
                 "  PS page 01 \"ONE     \" display time 4"}}),
    [](const testing::TestParamInfo<SimCase>& info) { return std::string(info.param.protocol); });

// Reads lines until one is the line wanted; false at the end of time or output.
bool ReadUntil(ChildProgram& sim, const std::string& wanted, std::vector<std::string>& seen)
{
    std::string line;
    while (sim.ReadLine(line, 5s))
    {
        seen.push_back(line);
        if (line == wanted)
            return true;
    }
    return false;
}

// One idle TCP client once held the simulator: nothing else was decoded until it left.
TEST(EncoderSimTcpClients, AnIdleClientHoldsNoOtherSenderBack)
{
    const std::string simPath = TestBuildDir() + "/tools/encoder-sim/telvio-encoder-sim";
    ChildProgram sim;
    ASSERT_TRUE(sim.Start({simPath, "--listen=tcp:127.0.0.1:0", "--quiet-gap-ms", "150"},
                          EnvironmentWith({})));
    std::string line;
    ASSERT_TRUE(sim.ReadLine(line, 5s));
    const std::string prefix = "Encoder listening on tcp://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));

    // The first client connects and stays, saying nothing.
    const int idle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(idle, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    EncoderLink link;
    link.SetPortName(wxString::FromUTF8(line.substr(std::string("Encoder listening on ").size())));
    link.SetProtocol(EncoderProtocol::Pira);
    link.SetDelay(RdsDelay::FromSeconds(4));
    EXPECT_EQ(link.Send("RADIO ONE", "Hello there"), SendOutcome::Sent);

    std::vector<std::string> seen;
    EXPECT_TRUE(ReadUntil(sim, "PIRA RT1=\"Hello there\": RadioText", seen))
        << testing::PrintToString(seen);

    // The first client is still served.
    ASSERT_EQ(send(idle, "RT1=Second client\r", 18, MSG_NOSIGNAL), 18);
    close(idle);
    EXPECT_TRUE(ReadUntil(sim, "PIRA RT1=\"Second client\": RadioText", seen))
        << testing::PrintToString(seen);
}
}
