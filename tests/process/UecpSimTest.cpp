// The program's UECP frames against the simulator, each in its own process, over a
// pseudo-terminal, TCP and UDP: what the simulator decodes is what the program meant to say, and
// an encoder's refusal comes back as the send's failure with its reason.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "support/BuildDir.h"
#include "support/ChildProgram.h"

namespace
{
using namespace std::chrono_literals;

struct UecpSimCase
{
    const char* name;
    const char* listen;  // the --listen protocol; nullptr: a pseudo-terminal
};

void PrintTo(const UecpSimCase& c, std::ostream* os)
{
    *os << c.name;
}

class UecpSimTest : public testing::TestWithParam<UecpSimCase>
{
protected:
    // Starts the simulator with the options given; the port name it announced.
    std::string StartSim(const std::vector<std::string>& options)
    {
        const std::string sim = TestBuildDir() + "/tools/encoder-sim/telvio-encoder-sim";
        EXPECT_TRUE(std::filesystem::exists(sim)) << sim << " is not built";
        std::vector<std::string> args{sim, "--quiet-gap-ms", "150"};
        if (GetParam().listen)
            args.push_back(std::string("--listen=") + GetParam().listen + ":127.0.0.1:0");
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_TRUE(m_sim.Start(args, EnvironmentWith({})));
        std::string line;
        EXPECT_TRUE(m_sim.ReadLine(line, 5s));
        const std::string prefix = "Encoder listening on ";
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        return line.substr(prefix.size());
    }

    // Reads the simulator's lines until each expected one was seen, in order.
    void ExpectLines(const std::vector<std::string>& expected)
    {
        std::size_t next = 0;
        std::string line;
        std::vector<std::string> seen;
        while (next < expected.size() && m_sim.ReadLine(line, 5s))
        {
            seen.push_back(line);
            if (line == expected[next])
                ++next;
        }
        EXPECT_EQ(next, expected.size())
            << "missing: " << expected[std::min(next, expected.size() - 1)] << "\nseen:\n"
            << testing::PrintToString(seen);
    }

    EncoderLink MakeLink(const std::string& portName, const UecpSettings& uecp = {})
    {
        EncoderLink link;
        LinkSettings settings;
        settings.portName = wxString::FromUTF8(portName);
        settings.protocol = EncoderProtocol::Uecp;
        settings.identity.pi = 0xC201;
        settings.identity.pty = 10;
        settings.uecp = uecp;
        link.Configure(settings);
        return link;
    }

    ChildProgram m_sim;
};

TEST_P(UecpSimTest, TheSimulatorShowsTheFramesAndTheIdentityOnce)
{
    EncoderLink link = MakeLink(StartSim({}));
    // The real pauses: they are the encoder's pacing.
    EXPECT_EQ(link.Send("RADIO ONE", "Hello there"), SendOutcome::Sent);
    ExpectLines({"UECP frame to site 0, encoder 0, sequence 1, CRC good",
                 "  UECP PI C201 (data set 0, PSN 0)", "  UECP PTY 10 (data set 0, PSN 0)",
                 "  UECP PS \"RADIO   \" (data set 0, PSN 0)",
                 "UECP frame to site 0, encoder 0, sequence 4, CRC good",
                 "  UECP RT \"Hello there\" (data set 0, PSN 0), flag A, sent without end, "
                 "replaces the buffer"});

    EXPECT_EQ(link.Send("RADIO ONE", "Next song"), SendOutcome::Sent);
    ExpectLines({"UECP frame to site 0, encoder 0, sequence 5, CRC good",
                 "  UECP PS \"RADIO   \" (data set 0, PSN 0)",
                 "  UECP RT \"Next song\" (data set 0, PSN 0), flag B, sent without end, "
                 "replaces the buffer"});
}

TEST_P(UecpSimTest, ANegativeAcknowledgementFailsTheSendWithItsReason)
{
    EncoderLink link = MakeLink(StartSim({"--uecp-ack", "6"}));
    EXPECT_EQ(link.Send("RADIO ONE", "Hello"), SendOutcome::EncoderRefused);
    const PortProblem& problem = link.GetLastSendProblem();
    EXPECT_EQ(problem.kind, PortProblemKind::EncoderRefused);
    EXPECT_EQ(problem.systemError, 6);
    EXPECT_EQ(problem.systemErrorText, "parameter out of range");
    ExpectLines({"  answered: refused with code 6 (parameter out of range)"});
}

TEST_P(UecpSimTest, AcknowledgementsAskedForAndGiven)
{
    UecpSettings uecp;
    uecp.acknowledgements = true;
    EncoderLink link = MakeLink(StartSim({"--uecp-ack", "0"}), uecp);
    EXPECT_EQ(link.Send("RADIO ONE", "Hello"), SendOutcome::Sent);
    ExpectLines({"  answered: acknowledged", "  answered: acknowledged",
                 "  answered: acknowledged", "  answered: acknowledged"});
}

TEST_P(UecpSimTest, AcknowledgementsAskedForAndNotGiven)
{
    UecpSettings uecp;
    uecp.acknowledgements = true;
    EncoderLink link = MakeLink(StartSim({}), uecp);
    EXPECT_EQ(link.Send("RADIO ONE", "Hello"), SendOutcome::NotAcknowledged);
    // Nothing was taken for told: the identity goes out again with the next send.
    EXPECT_FALSE(link.GetChannels().front().uecpCache.identitySent.pi);
}

INSTANTIATE_TEST_SUITE_P(Ports, UecpSimTest,
                         testing::Values(UecpSimCase{"PseudoTerminal", nullptr},
                                         UecpSimCase{"Tcp", "tcp"}, UecpSimCase{"Udp", "udp"}),
                         [](const testing::TestParamInfo<UecpSimCase>& info) {
                             return std::string(info.param.name);
                         });
}
