#include "engine/platform/SerialPort.h"
#include "support/PortProblemPrint.h"
#include "support/PtyPair.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace
{
const int s_readTimeoutMs = 2000;
const int s_quietMs = 100;

// ---- port names ----

struct PortNameCase
{
    const char* portName;
    const char* device;
};

void PrintTo(const PortNameCase& c, std::ostream* os)
{
    *os << '"' << c.portName << "\" -> \"" << c.device << '"';
}

class PortNameMapping : public testing::TestWithParam<PortNameCase>
{
};

TEST_P(PortNameMapping, NamesTheDevice)
{
    EXPECT_EQ(GetParam().device, MapPortNameToDevice(GetParam().portName));
}

INSTANTIATE_TEST_SUITE_P(Names, PortNameMapping, testing::Values(
    PortNameCase{"COM1", "/dev/ttyS0"},
    PortNameCase{"COM5", "/dev/ttyS4"},
    PortNameCase{"com2", "/dev/ttyS1"},
    PortNameCase{"cOm3", "/dev/ttyS2"},
    PortNameCase{"COM10", "/dev/ttyS9"},
    PortNameCase{"COM256", "/dev/ttyS255"},
    PortNameCase{"COM0", "/dev/COM0"},
    PortNameCase{"COM01", "/dev/COM01"},
    PortNameCase{"COMx", "/dev/COMx"},
    PortNameCase{"COM", "/dev/COM"},
    PortNameCase{"COM1x", "/dev/COM1x"},
    PortNameCase{"COM-1", "/dev/COM-1"},
    PortNameCase{"COM 1", "/dev/COM 1"},
    PortNameCase{"xCOM1", "/dev/xCOM1"},
    PortNameCase{"COM12345678901", "/dev/COM12345678901"},
    PortNameCase{"ttyUSB0", "/dev/ttyUSB0"},
    PortNameCase{"/dev/pts/3", "/dev/pts/3"},
    PortNameCase{"/tmp/COM1", "/tmp/COM1"},
    PortNameCase{"", ""}),
    [](const testing::TestParamInfo<PortNameCase>& info) {
        std::string name = std::to_string(info.index) + "_";
        for (const char* c = info.param.portName; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// ---- a real tty: the slave of a pseudo-terminal ----

class SerialPortOnPty : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pty.IsOpen()); }

    // Makes the slave translate and echo as a fresh terminal does, so that a port that left
    // any of it in place would show it in the bytes.
    void CookSlave()
    {
        termios line;
        ASSERT_EQ(0, tcgetattr(m_pty.SlaveFd(), &line));
        line.c_oflag |= OPOST | ONLCR | OCRNL;
        line.c_iflag |= ICRNL | ISTRIP;
        line.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        ASSERT_EQ(0, tcsetattr(m_pty.SlaveFd(), TCSANOW, &line));
    }

    PtyPair m_pty;
};

std::string AllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST_F(SerialPortOnPty, EveryByteValueArrivesUnchanged)
{
    CookSlave();
    const std::string bytes = AllByteValues();
    SerialPort port;
    ASSERT_TRUE(port.Open(m_pty.SlavePath()));
    ASSERT_TRUE(port.ConfigureLine(14400));
    port.Write(bytes);
    port.Write("\r\n\n\r", 4);
    port.Close();

    EXPECT_EQ(bytes + "\r\n\n\r", m_pty.ReadExactly(bytes.size() + 4, s_readTimeoutMs));
    EXPECT_EQ("", m_pty.ReadAvailable(s_quietMs));
}

TEST_F(SerialPortOnPty, LongWriteArrivesWholeAndInOrder)
{
    // Far more than the pty buffers, so the write has to wait for the reader.
    std::string bytes;
    for (std::size_t i = 0; i < 300000; ++i)
        bytes.push_back(static_cast<char>((i * 7) ^ (i >> 8)));
    SerialPort port;
    ASSERT_TRUE(port.Open(m_pty.SlavePath()));
    ASSERT_TRUE(port.ConfigureLine(14400));

    std::string received;
    std::thread reader([&] { received = m_pty.ReadExactly(bytes.size(), 10000); });
    port.Write(bytes);
    reader.join();
    port.Close();

    ASSERT_EQ(bytes.size(), received.size());
    EXPECT_TRUE(bytes == received);
}

void IgnoreSignal(int)
{
}

TEST_F(SerialPortOnPty, WriteGoesOnThroughSignals)
{
    // Without SA_RESTART a signal cuts a blocked write short, or fails it with EINTR when
    // nothing went out yet; neither may lose or repeat a byte.
    struct sigaction interrupting = {};
    interrupting.sa_handler = IgnoreSignal;
    sigemptyset(&interrupting.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(0, sigaction(SIGUSR1, &interrupting, &previous));

    std::string bytes;
    for (std::size_t i = 0; i < 300000; ++i)
        bytes.push_back(static_cast<char>(i % 251));
    SerialPort port;
    ASSERT_TRUE(port.Open(m_pty.SlavePath()));
    ASSERT_TRUE(port.ConfigureLine(14400));

    // Nobody reads yet, so the writer fills the pty and blocks; each signal then finds it there.
    std::thread writer([&] { port.Write(bytes); });
    for (int i = 0; i < 5; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(writer.native_handle(), SIGUSR1);
    }
    const std::string received = m_pty.ReadExactly(bytes.size(), 10000);
    writer.join();
    port.Close();
    sigaction(SIGUSR1, &previous, nullptr);

    ASSERT_EQ(bytes.size(), received.size());
    EXPECT_TRUE(bytes == received);
}

TEST_F(SerialPortOnPty, NothingIsWrittenBeforeTheLineIsConfigured)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(m_pty.SlavePath()));
    port.Write("early");
    ASSERT_TRUE(port.ConfigureLine(2400));
    port.Write("late");
    port.Close();

    EXPECT_EQ("late", m_pty.ReadAvailable(s_quietMs));
}

TEST_F(SerialPortOnPty, PortWorksAgainAfterEachClose)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        SerialPort port;
        ASSERT_TRUE(port.Open(m_pty.SlavePath()));
        ASSERT_TRUE(port.ConfigureLine(round % 2 ? 2400 : 14400));
        const std::string text = "round " + std::to_string(round) + "\n";
        port.Write(text);
        port.Close();
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(text, m_pty.ReadAvailable(s_quietMs));
    }
}

TEST_F(SerialPortOnPty, SecondOpenerInThisProcessFailsUntilTheFirstCloses)
{
    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(first.Open(m_pty.SlavePath()));
    EXPECT_FALSE(second.Open(m_pty.SlavePath()));
    EXPECT_FALSE(second.IsOpen());

    // The failed opener must not have released the first one's claim on the way out.
    SerialPort third;
    EXPECT_FALSE(third.Open(m_pty.SlavePath()));

    first.Close();
    first.Close();
    EXPECT_TRUE(second.Open(m_pty.SlavePath()));
}

TEST_F(SerialPortOnPty, APseudoTerminalIsNeverLeftExclusive)
{
    // The pair keeps the slave's tty alive, so an exclusive flag would outlive the port, and a
    // sender killed before it could clear the flag would turn away every later opener that is
    // not root. A pseudo-terminal is held by the lock alone.
    {
        SerialPort port;
        ASSERT_TRUE(port.Open(m_pty.SlavePath()));
        EXPECT_FALSE(m_pty.IsSlaveExclusive());
        port.Close();
        EXPECT_FALSE(m_pty.IsSlaveExclusive());
        ASSERT_TRUE(port.Open(m_pty.SlavePath()));
    }
    EXPECT_FALSE(m_pty.IsSlaveExclusive()) << "the destructor left the port claimed";
    SerialPort again;
    EXPECT_TRUE(again.Open(m_pty.SlavePath()));
}

TEST_F(SerialPortOnPty, SlaveClaimedWithoutALockIsRefused)
{
    // A program that only sets TIOCEXCL; root could still open the device past it.
    ASSERT_EQ(0, ioctl(m_pty.SlaveFd(), TIOCEXCL));
    SerialPort port;
    EXPECT_FALSE(port.Open(m_pty.SlavePath()));
    EXPECT_TRUE(m_pty.IsSlaveExclusive()) << "a refused opener cleared someone else's claim";

    ASSERT_EQ(0, ioctl(m_pty.SlaveFd(), TIOCNXCL));
    EXPECT_TRUE(port.Open(m_pty.SlavePath()));
}

// ---- a port held by another process ----

enum class HoldBy
{
    SerialPortOpen,  // this program running twice
    LockOnly,        // a program that locks the device but sets no exclusive flag
    ExclusiveOnly    // a program that sets the exclusive flag but takes no lock
};

void PrintTo(HoldBy how, std::ostream* os)
{
    switch (how)
    {
    case HoldBy::SerialPortOpen: *os << "SerialPortOpen"; break;
    case HoldBy::LockOnly: *os << "LockOnly"; break;
    case HoldBy::ExclusiveOnly: *os << "ExclusiveOnly"; break;
    }
}

// Runs in the forked child: holds the device until the parent closes `release`, then lets go
// the way that kind of holder does.
int HoldInChild(HoldBy how, const std::string& path, int ready, int release)
{
    prctl(PR_SET_NAME, "port-holder");
    SerialPort port;
    int fd = -1;
    bool held = false;
    if (how == HoldBy::SerialPortOpen)
        held = port.Open(path);
    else
    {
        fd = open(path.c_str(), O_RDWR | O_NOCTTY);
        held = fd >= 0 && (how == HoldBy::LockOnly ? flock(fd, LOCK_EX | LOCK_NB) == 0
                                                   : ioctl(fd, TIOCEXCL) == 0);
    }
    const char answer = held ? '1' : '0';
    if (write(ready, &answer, 1) != 1)
        return 2;
    char ignored;
    while (read(release, &ignored, 1) > 0)
    {
    }
    if (how == HoldBy::ExclusiveOnly)
        ioctl(fd, TIOCNXCL);
    port.Close();
    return held ? 0 : 1;
}

class SerialPortHeldElsewhere : public SerialPortOnPty, public testing::WithParamInterface<HoldBy>
{
};

TEST_P(SerialPortHeldElsewhere, OpenFailsUntilTheHolderLetsGo)
{
    int ready[2];
    int release[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(release));
    // The child is to be the only other holder, so this process's own slave must go.
    if (GetParam() == HoldBy::SerialPortOpen)
        m_pty.CloseSlave();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(ready[0]);
        close(release[1]);
        _exit(HoldInChild(GetParam(), m_pty.SlavePath(), ready[1], release[0]));
    }
    close(ready[1]);
    close(release[0]);

    char answer = 0;
    const bool childReported = read(ready[0], &answer, 1) == 1;
    bool openedWhileHeld = false;
    PortProblem problem;
    if (childReported && answer == '1')
    {
        SerialPort port;
        openedWhileHeld = port.Open(m_pty.SlavePath());
        problem = port.GetProblem();
    }
    close(release[1]);
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));

    ASSERT_TRUE(childReported && answer == '1') << "the child could not take the port";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(openedWhileHeld);
    EXPECT_EQ(PortProblemKind::HeldByAnotherProgram, problem.kind);
    EXPECT_EQ(m_pty.SlavePath(), problem.device);
    EXPECT_EQ(child, problem.holderPid);
    EXPECT_EQ("port-holder", problem.holderName);
    SerialPort port;
    EXPECT_TRUE(port.Open(m_pty.SlavePath()));
    EXPECT_FALSE(port.GetProblem().IsProblem());
}

INSTANTIATE_TEST_SUITE_P(Holders, SerialPortHeldElsewhere,
    testing::Values(HoldBy::SerialPortOpen, HoldBy::LockOnly, HoldBy::ExclusiveOnly),
    testing::PrintToStringParamName());

// ---- a device this user may not open ----

// What SerialPort::Open says in a child that runs as `nobody` with no supplementary groups.
struct OpenedAsNobody
{
    bool dropped = false;  // the child could become nobody
    PortProblemKind kind = PortProblemKind::None;
    std::string device;
};

OpenedAsNobody OpenAsNobody(const std::string& path)
{
    OpenedAsNobody opened;
    const passwd* nobody = getpwnam("nobody");
    int result[2];
    if (!nobody || pipe(result) != 0)
        return opened;
    const pid_t child = fork();
    if (child == 0)
    {
        close(result[0]);
        std::string answer;
        if (setgroups(0, nullptr) == 0 &&
            setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) == 0 &&
            setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) == 0)
        {
            SerialPort port;
            port.Open(path);
            answer = std::to_string(static_cast<int>(port.GetProblem().kind)) + " " +
                     port.GetProblem().device;
        }
        const bool sent = write(result[1], answer.data(), answer.size()) ==
                          static_cast<ssize_t>(answer.size());
        _exit(sent ? 0 : 1);
    }
    close(result[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = read(result[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    close(result[0]);
    waitpid(child, nullptr, 0);
    const std::size_t space = answer.find(' ');
    if (space == std::string::npos)
        return opened;
    opened.dropped = true;
    opened.kind = static_cast<PortProblemKind>(std::atoi(answer.c_str()));
    opened.device = answer.substr(space + 1);
    return opened;
}

// A user outside the device's group (dialout) was told the same as for a missing device.
TEST_F(SerialPortOnPty, DeviceThisUserMayNotOpenSaysPermissionDenied)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the device to root and open it as nobody";
    ASSERT_EQ(0, fchown(m_pty.SlaveFd(), 0, 0));
    ASSERT_EQ(0, fchmod(m_pty.SlaveFd(), 0600));

    const OpenedAsNobody opened = OpenAsNobody(m_pty.SlavePath());
    ASSERT_TRUE(opened.dropped) << "the child could not become nobody";
    EXPECT_EQ(PortProblemKind::PermissionDenied, opened.kind);
    EXPECT_EQ(m_pty.SlavePath(), opened.device);
}

// ---- line settings, read back from the kernel ----

struct LineCase
{
    unsigned baudRate;
    bool handshakeOn;  // flow control, modem-line and XON/XOFF flags set before, or all clear
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.baudRate << (c.handshakeOn ? " with handshake flags" : " without handshake flags");
}

class SerialPortLineSettings : public SerialPortOnPty, public testing::WithParamInterface<LineCase>
{
};

TEST_P(SerialPortLineSettings, SetsRawEightNoneOneAndKeepsTheRest)
{
    const tcflag_t keptControl = CRTSCTS | CLOCAL | HUPCL;
    const tcflag_t keptInput = IXON | IXOFF | IXANY;
    termios before;
    ASSERT_EQ(0, tcgetattr(m_pty.SlaveFd(), &before));
    before.c_cflag |= CSTOPB;
    before.c_iflag |= INPCK | ISTRIP | ICRNL | INLCR | BRKINT;
    before.c_oflag |= OPOST | ONLCR;
    before.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    if (GetParam().handshakeOn)
    {
        before.c_cflag |= keptControl;
        before.c_iflag |= keptInput;
    }
    else
    {
        before.c_cflag &= ~keptControl;
        before.c_iflag &= ~keptInput;
    }
    cfsetspeed(&before, B9600);
    ASSERT_EQ(0, tcsetattr(m_pty.SlaveFd(), TCSANOW, &before));
    ASSERT_EQ(0, tcgetattr(m_pty.SlaveFd(), &before));

    SerialPort port;
    ASSERT_TRUE(port.Open(m_pty.SlavePath()));
    ASSERT_TRUE(port.ConfigureLine(GetParam().baudRate));
    port.Close();

    const TtyLineSettings after = m_pty.SlaveLineSettings();
    ASSERT_TRUE(after.valid);
    EXPECT_TRUE(after.outputSpeedIsNumber);
    EXPECT_EQ(GetParam().baudRate, after.outputSpeed);
    EXPECT_TRUE(after.inputSpeedIsNumber);
    EXPECT_EQ(GetParam().baudRate, after.inputSpeed);

    // A pty forces CS8 and no parity by itself; stop bits and the rest show the port's work.
    EXPECT_EQ(tcflag_t(CS8), after.cflag & CSIZE);
    EXPECT_EQ(0u, after.cflag & (PARENB | CSTOPB));
    EXPECT_EQ(0u, after.iflag & (INPCK | ISTRIP | ICRNL | INLCR | BRKINT));
    EXPECT_EQ(0u, after.oflag & OPOST);
    EXPECT_EQ(0u, after.lflag & (ICANON | ECHO | ISIG | IEXTEN));

    EXPECT_EQ(before.c_cflag & keptControl, after.cflag & keptControl);
    EXPECT_EQ(before.c_iflag & keptInput, after.iflag & keptInput);
}

INSTANTIATE_TEST_SUITE_P(Rates, SerialPortLineSettings, testing::Values(
    LineCase{2400, true}, LineCase{2400, false}, LineCase{14400, true}, LineCase{14400, false}),
    [](const testing::TestParamInfo<LineCase>& info) {
        return "Baud" + std::to_string(info.param.baudRate)
            + (info.param.handshakeOn ? "_HandshakeOn" : "_HandshakeOff");
    });

// ---- paths that are no serial device ----

class SerialPortOnOtherPaths : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_dir = m_folder.Path();
    }

    TempFolder m_folder;
    std::filesystem::path m_dir;
};

TEST_F(SerialPortOnOtherPaths, EmptyNameFails)
{
    SerialPort port;
    EXPECT_FALSE(port.Open(""));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(PortProblemKind::Missing, port.GetProblem().kind);
    EXPECT_EQ("", port.GetProblem().device);
    EXPECT_FALSE(port.ConfigureLine(2400));
}

TEST_F(SerialPortOnOtherPaths, MissingDeviceFailsAndIsNotCreated)
{
    const std::filesystem::path missing = m_dir / "ttyMissing";
    const std::string underDev = "telvio-no-such-port-" + std::to_string(getpid());
    for (const std::string& name : {missing.string(), underDev})
    {
        SCOPED_TRACE(name);
        SerialPort port;
        EXPECT_FALSE(port.Open(name));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(std::filesystem::exists(MapPortNameToDevice(name)));
        EXPECT_EQ(PortProblemKind::Missing, port.GetProblem().kind);
        EXPECT_EQ(MapPortNameToDevice(name), port.GetProblem().device);
        EXPECT_EQ("", port.GetProblem().deviceNode);
        EXPECT_EQ(ENOENT, port.GetProblem().systemError);
    }
}

TEST_F(SerialPortOnOtherPaths, DirectoryFails)
{
    SerialPort port;
    EXPECT_FALSE(port.Open(m_dir.string()));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(PortProblemKind::NotATerminal, port.GetProblem().kind);
}

TEST_F(SerialPortOnOtherPaths, RegularFileIsNeverConfiguredNorWritten)
{
    const std::filesystem::path file = m_dir / "notes.txt";
    const std::string content = "keep me\r\n";
    std::ofstream(file, std::ios::binary) << content;

    SerialPort port;
    port.Open(file.string());
    EXPECT_FALSE(port.ConfigureLine(2400));
    port.Write("overwritten?");
    port.Close();

    EXPECT_EQ(content, ReadWholeFile(file));
    EXPECT_EQ(PortProblemKind::NotATerminal, port.GetProblem().kind);
    EXPECT_EQ(file.string(), port.GetProblem().device);
}

TEST_F(SerialPortOnOtherPaths, RegularFileIsNoSerialLineWhoeverHoldsIt)
{
    // No line, so nothing to share: a second opener is told that the path is no serial line,
    // not that someone holds it.
    const std::filesystem::path file = m_dir / "port";
    std::ofstream(file, std::ios::binary) << "x";

    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(first.Open(file.string()));
    ASSERT_TRUE(second.Open(file.string()));
    EXPECT_FALSE(second.ConfigureLine(2400));
    EXPECT_EQ(PortProblemKind::NotATerminal, second.GetProblem().kind);
    EXPECT_EQ(PortProblemKind::NotATerminal, second.CheckBeforeSend());
}

TEST(SerialPortClosed, OperationsOnAClosedPortAreHarmless)
{
    SerialPort port;
    EXPECT_FALSE(port.ConfigureLine(2400));
    port.Write("nowhere");
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}
}
