// Runs the real simulator and talks to it through its published port, the way the program
// does: exclusive open, line set up, write, close, and a fresh open for the next send.
#include "SetRawLine.h"
#include "TestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The program's open: exclusive by flock and TIOCEXCL.
int OpenExclusive(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0)
    {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();)
    {
        const ssize_t written = write(fd, bytes.data() + at, bytes.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        at += static_cast<std::size_t>(written);
    }
}

// Root passes TIOCEXCL regardless; without CAP_SYS_ADMIN the sender meets the exclusive
// flag the way an ordinary user's program does.
bool DropSysAdmin()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (CAP_SYS_ADMIN % 32);
    data[CAP_SYS_ADMIN / 32].effective &= ~bit;
    data[CAP_SYS_ADMIN / 32].permitted &= ~bit;
    data[CAP_SYS_ADMIN / 32].inheritable &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

enum SenderResult
{
    SenderOk = 0,
    CapabilityNotDropped = 9,
    FirstOpenFailed = 10,
    SecondOpenWhileHeldSucceeded = 11,
    PiraLineNotSet = 12,
    ReopenAfterCloseFailed = 20,
    PcsLineNotSet = 21,
};

const char* DescribeSenderResult(int result)
{
    switch (result)
    {
    case SenderOk: return "ok";
    case CapabilityNotDropped: return "could not drop CAP_SYS_ADMIN";
    case FirstOpenFailed: return "the exclusive open failed while the sim holds its own slave descriptor";
    case SecondOpenWhileHeldSucceeded: return "a second exclusive open succeeded while the port was held";
    case PiraLineNotSet: return "could not set 2400 baud";
    case ReopenAfterCloseFailed: return "the port could not be opened again after a send";
    case PcsLineNotSet: return "could not set 14400 baud";
    default: return "unknown";
    }
}

// Runs in a child process: one PIRA send, the program's pause, one PCS-Electronics send.
int RunSender(const std::string& port)
{
    if (!DropSysAdmin())
        return CapabilityNotDropped;
    int fd = OpenExclusive(port);
    if (fd < 0)
        return FirstOpenFailed;
    const int second = OpenExclusive(port);
    if (second >= 0)
        return SecondOpenWhileHeldSucceeded;
    if (!SetRawLine(fd, 2400))
        return PiraLineNotSet;
    WriteAll(fd, "LABPER=9\rDPS1MOD=2\rDPS1=HELLO WORLD\rRT1=Now playing\r");
    close(fd);

    // The program sends at most every 500 ms; the flag left by the last open must be gone by then.
    usleep(500 * 1000);
    fd = OpenExclusive(port);
    if (fd < 0)
        return ReopenAfterCloseFailed;
    if (!SetRawLine(fd, 14400))
        return PcsLineNotSet;
    for (const auto& frame : MakePcsSet("Now playing", {"HELLO"}, '4').Frames())
        WriteAll(fd, frame);
    close(fd);
    return SenderOk;
}

// Waits for a child of this test, killing it if it overstays; returns the wait status.
int WaitForChild(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (Clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "child " << pid << " did not end in time";
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return status;
}

class SimProcess
{
public:
    ~SimProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    void Start(const std::vector<std::string>& arguments)
    {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0)
        {
            dup2(fds[1], STDOUT_FILENO);
            std::vector<char*> argv{const_cast<char*>(ENCODER_SIM_PATH)};
            for (const auto& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(ENCODER_SIM_PATH, argv.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
    }

    // Reads output until a line starting with `prefix` has arrived, or the time is up; returns
    // that line, or nothing.
    std::optional<std::string> WaitForLine(const std::string& prefix, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        for (;;)
        {
            for (const auto& line : Lines())
                if (line.rfind(prefix, 0) == 0)
                    return line;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !ReadSome(static_cast<int>(left)))
                return std::nullopt;
        }
    }

    // Signals the sim and returns its wait status once it has ended, reading its last words.
    int Stop(int signal)
    {
        kill(m_pid, signal);
        return Wait();
    }

    int Wait()
    {
        const int status = WaitForChild(m_pid, 5s);
        m_pid = -1;
        while (ReadSome(0))
        {
        }
        return status;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream stream(m_output);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

private:
    bool ReadSome(int timeoutMs)
    {
        pollfd pfd{m_out, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t count = read(m_out, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        m_output.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

class EncoderSim : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/encoder-sim-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_link = m_dir + "/port";
    }

    void TearDown() override
    {
        unlink(m_link.c_str());
        rmdir(m_dir.c_str());
    }

    // Starts the sim with a link and returns the pty path it announced, after the link is up.
    std::string StartWithLink(SimProcess& sim, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> arguments{"--link", m_link};
        arguments.insert(arguments.end(), more.begin(), more.end());
        sim.Start(arguments);
        const auto announced = sim.WaitForLine("Port link ", 5s);
        if (!announced)
        {
            ADD_FAILURE() << "the sim announced no link";
            return {};
        }
        const std::string pty = sim.Lines().at(0).substr(std::string("Encoder listening on ").size());
        EXPECT_EQ(sim.Lines().at(0), "Encoder listening on " + pty);
        EXPECT_EQ(*announced, "Port link " + m_link + " -> " + pty);
        char target[256] = {};
        EXPECT_GT(readlink(m_link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), pty);
        return pty;
    }

    bool LinkExists() const
    {
        struct stat info{};
        return lstat(m_link.c_str(), &info) == 0;
    }

    std::string m_dir;
    std::string m_link;
};

TEST_F(EncoderSim, ShowsWhatTheProgramSendsThroughItsLink)
{
    // A link left by an earlier run that was killed: replaced, not refused.
    ASSERT_EQ(symlink("/dev/pts/no-such-pty", m_link.c_str()), 0);

    SimProcess sim;
    const std::string pty = StartWithLink(sim, {"--quiet-gap-ms", "150"});
    ASSERT_EQ(pty.rfind("/dev/pts/", 0), 0u) << pty;

    const pid_t sender = fork();
    ASSERT_GE(sender, 0);
    if (sender == 0)
        _exit(RunSender(m_link));
    const int senderStatus = WaitForChild(sender, 20s);
    ASSERT_TRUE(WIFEXITED(senderStatus));
    EXPECT_EQ(WEXITSTATUS(senderStatus), SenderOk) << DescribeSenderResult(WEXITSTATUS(senderStatus));

    const std::string lastLine = "  PS page 00 \"HELLO   \" display time 4";
    EXPECT_TRUE(sim.WaitForLine(lastLine, 10s));
    const int simStatus = sim.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(simStatus) && WEXITSTATUS(simStatus) == 0) << "status " << simStatus;
    EXPECT_FALSE(LinkExists());

    auto lines = sim.Lines();
    ASSERT_GE(lines.size(), 2u);
    lines.erase(lines.begin(), lines.begin() + 2);
    const std::vector<std::string> expected{
        "PIRA LABPER=9: label period 9",
        "  line: 2400 baud 8N1",
        "  state: PS (none), PS mode not set, label period 9, RT (none)",
        "PIRA DPS1MOD=2: PS mode 2, split word by word",
        "  state: PS (none), split word by word, label period 9, RT (none)",
        "PIRA DPS1=\"HELLO WORLD\": PS text",
        "  state: PS \"HELLO WORLD\", split word by word, label period 9, RT (none)",
        "PIRA RT1=\"Now playing\": RadioText",
        "  state: PS \"HELLO WORLD\", split word by word, label period 9, RT \"Now playing\"",
        "PCS-Electronics set received (2114 bytes, 183 frames)",
        "  line: 14400 baud 8N1",
        "  RT: \"Now playing\"",
        lastLine,
    };
    EXPECT_EQ(lines, expected);
}

// What a newcomer sees on the terminal: RDS codes as UTF-8 letters with the table's hint, and a
// flood of zero bytes at a rate no protocol uses as a flag, one line and its count.
TEST_F(EncoderSim, PrintsRdsTextAsUtf8AndCollapsesAFlood)
{
    SimProcess sim;
    ASSERT_FALSE(StartWithLink(sim, {"--quiet-gap-ms", "150"}).empty());
    const int fd = open(m_link.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "open " << m_link;

    ASSERT_TRUE(SetRawLine(fd, 2400));
    WriteAll(fd, "RT1=Canci\x86n \x8A" "and\x88\r");
    EXPECT_TRUE(sim.WaitForLine("  state: ", 10s));

    ASSERT_TRUE(SetRawLine(fd, 4800));
    WriteAll(fd, std::string(4000, '\0'));
    EXPECT_TRUE(sim.WaitForLine("PCS-Electronics set received", 10s));
    close(fd);
    sim.Stop(SIGTERM);

    auto lines = sim.Lines();
    ASSERT_GE(lines.size(), 2u);
    lines.erase(lines.begin(), lines.begin() + 2);
    ASSERT_GE(lines.size(), 8u);
    lines.resize(8);
    const std::vector<std::string> expected{
        "PIRA RT1=\"Canción Ñandú\" (RDS character table): RadioText",
        "  line: 2400 baud 8N1",
        "  state: PS (none), PS mode not set, label period not set, RT \"Canción Ñandú\" (RDS character table)",
        "bytes at 4800 baud 8N1, a speed no protocol uses here (PIRA listens at 2400 baud, PCS-Electronics at 14400 "
        "baud, UECP at 9600 baud)",
        "malformed PCS-Electronics frame: no tag after 0x00",
        "  ... (repeated 3998 more times)",
        "truncated frame: the line went quiet inside the tag \"\"",
        "PCS-Electronics set received (4000 bytes, 0 frames)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(EncoderSim, InterruptEndsCleanlyAndRemovesTheLink)
{
    SimProcess sim;
    ASSERT_FALSE(StartWithLink(sim).empty());
    ASSERT_TRUE(LinkExists());
    const int status = sim.Stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_FALSE(LinkExists());
}

TEST_F(EncoderSim, RefusesToReplaceARegularFile)
{
    {
        std::ofstream file(m_link);
        file << "keep";
    }
    SimProcess sim;
    ASSERT_NO_FATAL_FAILURE(sim.Start({"--link", m_link}));
    const int status = sim.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_TRUE(sim.Lines().empty());

    std::ifstream file(m_link);
    std::string content;
    file >> content;
    EXPECT_EQ(content, "keep");
}

// ---- on the network ----

// Starts the sim listening on a free loopback port and returns the port it announced.
std::uint16_t StartListening(SimProcess& sim, const std::string& protocol)
{
    sim.Start({"--listen=" + protocol + ":127.0.0.1:0", "--quiet-gap-ms", "150"});
    const std::string prefix = "Encoder listening on " + protocol + "://127.0.0.1:";
    const auto announced = sim.WaitForLine(prefix, 5s);
    if (!announced)
    {
        ADD_FAILURE() << "the sim announced no port";
        return 0;
    }
    return static_cast<std::uint16_t>(std::stoul(announced->substr(prefix.size())));
}

// A socket of the type connected to the loopback port.
int ConnectLoopback(int type, std::uint16_t port)
{
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// What the sim prints for the lines and the set that the sender test writes, without the line
// speeds: a network link has none.
const std::vector<std::string> s_decodedSends{
    "PIRA LABPER=9: label period 9",
    "  state: PS (none), PS mode not set, label period 9, RT (none)",
    "PIRA DPS1=\"HELLO WORLD\": PS text",
    "  state: PS \"HELLO WORLD\", PS mode not set, label period 9, RT (none)",
    "PCS-Electronics set received (2114 bytes, 183 frames)",
    "  RT: \"Now playing\"",
    "  PS page 00 \"HELLO   \" display time 4",
};

// Two connections, one after another: each one's bytes are decoded as a stream, and a
// connection that ends ends its message at once.
TEST(EncoderSimNetwork, DecodesTcpConnectionsOneAfterAnother)
{
    SimProcess sim;
    const std::uint16_t port = StartListening(sim, "tcp");
    ASSERT_NE(port, 0);

    int fd = ConnectLoopback(SOCK_STREAM, port);
    ASSERT_GE(fd, 0);
    // The second connection is open meanwhile (clients are served at the same time); it sends
    // once the first one's message is decoded, so the order of the lines is known.
    const int second = ConnectLoopback(SOCK_STREAM, port);
    ASSERT_GE(second, 0);
    WriteAll(fd, "LABPER=9\rDPS1=");
    usleep(50 * 1000);
    WriteAll(fd, "HELLO WORLD\r");
    close(fd);
    EXPECT_TRUE(sim.WaitForLine(s_decodedSends[3], 10s));
    for (const auto& frame : MakePcsSet("Now playing", {"HELLO"}, '4').Frames())
        WriteAll(second, frame);
    close(second);

    EXPECT_TRUE(sim.WaitForLine(s_decodedSends.back(), 10s));
    const int status = sim.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    auto lines = sim.Lines();
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());
    EXPECT_EQ(lines, s_decodedSends);
}

TEST(EncoderSimNetwork, FeedsEachUdpDatagramToTheDecoder)
{
    SimProcess sim;
    const std::uint16_t port = StartListening(sim, "udp");
    ASSERT_NE(port, 0);
    const int fd = ConnectLoopback(SOCK_DGRAM, port);
    ASSERT_GE(fd, 0);
    for (const std::string line : {"LABPER=9\r", "DPS1=HELLO WORLD\r"})
        ASSERT_EQ(send(fd, line.data(), line.size(), 0), static_cast<ssize_t>(line.size()));
    usleep(300 * 1000);  // the quiet gap ends the PIRA message
    for (const auto& frame : MakePcsSet("Now playing", {"HELLO"}, '4').Frames())
    {
        ASSERT_EQ(send(fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
        usleep(200);  // the program's pace, which keeps the socket's buffer from overflowing
    }
    close(fd);

    EXPECT_TRUE(sim.WaitForLine(s_decodedSends.back(), 10s));
    sim.Stop(SIGTERM);
    auto lines = sim.Lines();
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());
    EXPECT_EQ(lines, s_decodedSends);
}

TEST(EncoderSimNetwork, RefusesAnAddressItCannotUse)
{
    const std::vector<std::vector<std::string>> refused{
        {"--listen=tcp:127.0.0.1"},
        {"--listen=sctp:127.0.0.1:4001"},
        {"--listen=tcp:[::1:4001"},
        {"--listen=udp:127.0.0.1:70000"},
        {"--listen=tcp::4001"},
        {"--listen"},
        {"--listen=tcp:127.0.0.1:0", "--link", "/tmp/encoder-sim-never-made"},
    };
    for (const auto& arguments : refused)
    {
        SCOPED_TRACE(arguments.front());
        SimProcess sim;
        ASSERT_NO_FATAL_FAILURE(sim.Start(arguments));
        const int status = sim.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
        EXPECT_TRUE(sim.Lines().empty());
    }
}

TEST(EncoderSimOptions, HelpPrintsUsage)
{
    SimProcess sim;
    ASSERT_NO_FATAL_FAILURE(sim.Start({"--help"}));
    const int status = sim.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const auto lines = sim.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Usage: telvio-encoder-sim [--link PATH] [--listen ADDRESS] [--quiet-gap-ms N] "
                        "[--uecp-ack CODE]");

    // Each option of the table, its help wrapped within 79 columns beside it.
    const std::vector<std::string> expected{
        "  --link PATH        also publish the port as a symbolic link at PATH (an old",
        "                     link is replaced, any other file is left alone); removed",
        "                     on exit",
        "  --listen ADDRESS   be an encoder on the network instead: tcp:HOST:PORT or",
        "                     udp:HOST:PORT (an IPv6 HOST in brackets; PORT 0 picks a",
        "                     free one), announced as the port name to use, such as",
        "                     tcp://127.0.0.1:4001",
        "  --quiet-gap-ms N   a pause of N ms (1 to 60000) ends a message (default 300)",
        "  --uecp-ack CODE    answer every UECP frame with an acknowledgement: 0 a",
        "                     positive one, 1 to 255 a negative one with that code (a",
        "                     frame with a bad CRC gets code 1); by default none",
        "  -h, --help         show this help and exit",
        "  --version          show the version and exit",
    };
    const auto first = std::find(lines.begin(), lines.end(), expected[0]);
    ASSERT_NE(first, lines.end()) << "no --link line";
    ASSERT_GE(static_cast<std::size_t>(lines.end() - first), expected.size());
    EXPECT_EQ(std::vector<std::string>(first, first + expected.size()), expected);
}

TEST(EncoderSimOptions, VersionPrintsTheNameAndVersion)
{
    SimProcess sim;
    ASSERT_NO_FATAL_FAILURE(sim.Start({"--version"}));
    const int status = sim.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"telvio-encoder-sim 1.1"});
}
} // namespace
