#include <cstdio>
#include <functional>
#include <thread>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/encoder/EncoderLink.h"
#include "engine/platform/Pause.h"
#include "engine/platform/SerialPort.h"
#include "support/AsNobody.h"
#include "engine/platform/UucpLock.h"
#include "support/PortProblemPrint.h"
#include "support/PtyPair.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
// A process number that no process has: a child that has been waited for.
pid_t GoneProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string HdbText(long pid)
{
    char text[32];
    std::snprintf(text, sizeof text, "%10ld\n", pid);
    return text;
}

// A process that lives until the object goes: the owner of a live lock.
class SleepingChild
{
public:
    SleepingChild() : m_pid(fork())
    {
        if (m_pid == 0)
        {
            pause();
            _exit(0);
        }
    }
    ~SleepingChild()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    SleepingChild(const SleepingChild&) = delete;
    SleepingChild& operator=(const SleepingChild&) = delete;

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

long SystemPidMax()
{
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    return pidMax;
}

// A pty whose slave only the port under test opens, and a lock folder of the test's own.
class PortInUseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsOpen());
        m_pty.CloseSlave();
        ASSERT_TRUE(m_folder.IsOk());
        m_lockDir = m_folder.Path();
        m_previousFolder = SetUucpLockFolder(m_lockDir);
        m_lockFile = m_lockDir + "/" + UucpLockFileName(m_pty.SlavePath());
    }

    void TearDown() override
    {
        SetUucpLockFolder(m_previousFolder);
    }

    void WriteLock(const std::string& text) { std::ofstream(m_lockFile) << text; }

    PtyPair m_pty;
    TempFolder m_folder;
    std::string m_lockDir;
    std::string m_previousFolder;
    std::string m_lockFile;
};

TEST_F(PortInUseTest, LockFileNamesFollowTheDevice)
{
    EXPECT_EQ("LCK..ttyS0", UucpLockFileName("/dev/ttyS0"));
    EXPECT_EQ("LCK..pts_3", UucpLockFileName("/dev/pts/3"));
    EXPECT_EQ("LCK..ttyUSB0", UucpLockFileName("/srv/ports/ttyUSB0"));
}

// A terminal program holding the device with a plain open: no lock, no exclusive flag.
TEST_F(PortInUseTest, AnotherProcessHoldingThePortRefusesIt)
{
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0)
    {
        const int fd = open(m_pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
        const char answer = fd >= 0 ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1)
            _exit(2);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(1, read(ready[0], &answer, 1));
    close(ready[0]);
    close(ready[1]);

    SerialPort port;
    const bool openedWhileHeld = port.Open(m_pty.SlavePath());
    const PortProblem problem = port.GetProblem();
    port.Close();
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    ASSERT_EQ('1', answer) << "the holder could not open the port";
    EXPECT_FALSE(openedWhileHeld);
    EXPECT_EQ(PortProblemKind::HeldByAnotherProgram, problem.kind);
    EXPECT_EQ(holder, problem.holderPid);
    EXPECT_TRUE(port.Open(m_pty.SlavePath())) << "refused after the holder went";
}

// Who a lock file's contents name, as the port should judge it.
enum class Verdict
{
    Stale,        // taken over: the port opens and writes its own lock
    LiveChild,    // refused, held by the live child
    LiveInit,     // refused, held by process 1
    BeingWritten, // refused, holder unknown: an empty lock just created
};

struct LockContentCase
{
    const char* name;
    std::string (*contents)(pid_t live, pid_t dead);
    int ageSeconds;  // how long ago the lock file was written
    Verdict verdict;
};

void PrintTo(const LockContentCase& lockCase, std::ostream* os)
{
    *os << lockCase.name;
}

std::string BinaryPid(pid_t pid)
{
    const int value = static_cast<int>(pid);
    std::string bytes(sizeof value, '\0');
    std::memcpy(&bytes[0], &value, sizeof value);
    return bytes;
}

class PortLockFileTest : public PortInUseTest,
                         public ::testing::WithParamInterface<LockContentCase>
{
};

TEST_P(PortLockFileTest, LiveLockRefusesStaleLockIsTakenOver)
{
    SleepingChild live;
    ASSERT_GT(live.Pid(), 0);
    const std::string contents = GetParam().contents(live.Pid(), GoneProcess());
    WriteLock(contents);
    if (GetParam().ageSeconds > 0)
    {
        timespec written[2];
        clock_gettime(CLOCK_REALTIME, &written[0]);
        written[0].tv_sec -= GetParam().ageSeconds;
        written[1] = written[0];
        ASSERT_EQ(0, utimensat(AT_FDCWD, m_lockFile.c_str(), written, 0));
    }

    SerialPort port;
    const bool opened = port.Open(m_pty.SlavePath());
    if (GetParam().verdict == Verdict::Stale)
    {
        ASSERT_TRUE(opened) << "a stale lock was taken for a live one";
        EXPECT_EQ(HdbText(getpid()), ReadWholeFile(m_lockFile)) << "no lock of our own while open";
        port.Close();
        EXPECT_NE(0, access(m_lockFile.c_str(), F_OK)) << "our lock outlived the close";
        return;
    }
    EXPECT_FALSE(opened) << "a live lock was taken over";
    EXPECT_EQ(contents, ReadWholeFile(m_lockFile)) << "someone else's live lock was touched";
    EXPECT_EQ(PortProblemKind::HeldByAnotherProgram, port.GetProblem().kind);
    const pid_t holder = GetParam().verdict == Verdict::LiveChild ? live.Pid()
                         : GetParam().verdict == Verdict::LiveInit ? 1
                                                                   : 0;
    EXPECT_EQ(holder, port.GetProblem().holderPid);
}

const LockContentCase kLockCases[] = {
    {"HdbLive", [](pid_t live, pid_t) { return HdbText(live); }, 0, Verdict::LiveChild},
    {"HdbDead", [](pid_t, pid_t dead) { return HdbText(dead); }, 0, Verdict::Stale},
    {"UnpaddedLive", [](pid_t live, pid_t) { return std::to_string(live) + "\n"; }, 0,
     Verdict::LiveChild},
    // A writer that has not put its line feed yet.
    {"NoLineFeedLive", [](pid_t live, pid_t) { return std::to_string(live); }, 0,
     Verdict::LiveChild},
    // Four bytes of text, an int's size: was read as a binary number, judged stale, deleted.
    {"FourByteTextOfInit", [](pid_t, pid_t) { return std::string("  1\n"); }, 0,
     Verdict::LiveInit},
    {"BinaryLive", [](pid_t live, pid_t) { return BinaryPid(live); }, 0, Verdict::LiveChild},
    {"BinaryDead", [](pid_t, pid_t dead) { return BinaryPid(dead); }, 0, Verdict::Stale},
    // Overflowed to -1, which kill() takes as every process: alive for ever.
    {"Overflow", [](pid_t, pid_t) { return std::string("99999999999999999999\n"); }, 0,
     Verdict::Stale},
    {"AbovePidMax", [](pid_t, pid_t) { return HdbText(SystemPidMax() + 1); }, 0,
     Verdict::Stale},
    {"Zero", [](pid_t, pid_t) { return HdbText(0); }, 0, Verdict::Stale},
    {"Negative", [](pid_t, pid_t) { return std::string("-1\n"); }, 0, Verdict::Stale},
    {"Garbage", [](pid_t, pid_t) { return std::string("locked by me\n"); }, 0, Verdict::Stale},
    // Another program between creating its lock and writing its number: was taken at once.
    {"EmptyJustWritten", [](pid_t, pid_t) { return std::string(); }, 0,
     Verdict::BeingWritten},
    {"EmptyLongAgo", [](pid_t, pid_t) { return std::string(); }, 60, Verdict::Stale},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortLockFileTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockContentCase>& info)
                         { return std::string(info.param.name); });

// The lock was named after the path as typed, so a port opened through its by-id link missed
// the lock another program had taken on the device node.
TEST_F(PortInUseTest, LinkToTheDeviceUsesTheNodesLock)
{
    const std::string link = m_folder / "usb-Encoder_Serial-if00-port0";
    ASSERT_EQ(0, symlink(m_pty.SlavePath().c_str(), link.c_str()));
    {
        SleepingChild live;
        ASSERT_GT(live.Pid(), 0);
        WriteLock(HdbText(live.Pid()));
        SerialPort port;
        EXPECT_FALSE(port.Open(link)) << "opened past a live lock on the node";
        EXPECT_EQ(PortProblemKind::HeldByAnotherProgram, port.GetProblem().kind);
        EXPECT_EQ(link, port.GetProblem().device);
        EXPECT_EQ(m_pty.SlavePath(), port.GetProblem().deviceNode);
    }
    ASSERT_EQ(0, unlink(m_lockFile.c_str()));

    SerialPort port;
    ASSERT_TRUE(port.Open(link));
    EXPECT_EQ(HdbText(getpid()), ReadWholeFile(m_lockFile)) << "our lock is not on the node";
}

TEST_F(PortInUseTest, UnwritableLockFolderIsNoRefusal)
{
    SetUucpLockFolder(m_lockDir + "/missing");
    SerialPort port;
    EXPECT_TRUE(port.Open(m_pty.SlavePath()));
}

// ---- a sender killed mid-way ----

// Whether the tty behind the path carries the exclusive flag (root opens past it to ask).
bool IsExclusive(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int exclusive = 0;
    const bool set = fd >= 0 && ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    if (fd >= 0)
        close(fd);
    return set;
}

// Starts a child that becomes `uid` (root stays root), runs body, and tells the parent through
// the returned pipe when body says it is under way; the child then waits to be killed.
pid_t StartChild(uid_t uid, int& ready, const std::function<bool()>& body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0))
            _exit(10);
        const char answer = body() ? '1' : '0';
        if (write(pipeEnds[1], &answer, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    close(pipeEnds[1]);
    ready = pipeEnds[0];
    return child;
}

void PauseForever(unsigned long)
{
    for (;;)
        pause();
}

bool KillMidWay(pid_t child, int ready)
{
    char answer = 0;
    const bool underWay = read(ready, &answer, 1) == 1 && answer == '1';
    close(ready);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return underWay;
}

// A send killed by SIGKILL left the pseudo-terminal exclusive: the tty outlives the sender,
// held by whoever has its other end, and the same user's next send was refused as "held by
// another program" for good. Users other than root meet the flag; root opens past it.
TEST_F(PortInUseTest, SendKilledMidWayDoesNotLockOutTheNextOne)
{
    ASSERT_EQ(0, chown(m_pty.SlavePath().c_str(), kNobody, kNobody));
    ASSERT_EQ(0, chmod(m_lockDir.c_str(), 01777));
    const std::string path = m_pty.SlavePath();

    int ready = -1;
    const std::string lockFile = m_lockFile;
    const int master = m_pty.MasterFd();
    const pid_t sender = StartChild(kNobody, ready, [&path, &lockFile, master] {
        // The first pause after the first frame never ends: the send stays mid-way, port
        // open and locked, until the kill. (A send that ran on would release the port before
        // a busy machine let this thread see it under way.)
        static EncoderLink link;
        link.SetPortName(wxString::FromUTF8(path));
        link.SetProtocol(EncoderProtocol::PcsElectronics);
        SetPauseFunction(PauseForever);
        std::thread([] { link.Send("RADIO", "Song"); }).detach();
        // Under way once its lock file names this process and bytes have reached the line.
        const std::string mine = HdbText(getpid());
        for (int i = 0; i < 20000; ++i)
        {
            pollfd line{master, POLLIN, 0};
            if (ReadWholeFile(lockFile) == mine && poll(&line, 1, 0) == 1)
                return true;
            usleep(1000);
        }
        return false;
    });
    ASSERT_GT(sender, 0);
    ASSERT_TRUE(KillMidWay(sender, ready)) << "the send never got under way";

    const int status = RunAsNobody([&path] {
        SerialPort port;
        if (!port.Open(path))
            return 1;
        return port.ConfigureLine(2400) ? 0 : 3;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the next send was refused; status " << status;
    EXPECT_FALSE(IsExclusive(path));
}

// A program killed while it held the flag (an older Telvio, or any other) left it behind with
// nobody behind it: root clears it and sends, instead of refusing the port for good.
TEST_F(PortInUseTest, ExclusiveFlagNobodyHoldsIsCleared)
{
    const std::string path = m_pty.SlavePath();
    int ready = -1;
    const pid_t holder = StartChild(0, ready, [&path] {
        const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
        return fd >= 0 && ioctl(fd, TIOCEXCL) == 0;
    });
    ASSERT_GT(holder, 0);
    ASSERT_TRUE(KillMidWay(holder, ready));
    ASSERT_TRUE(IsExclusive(path)) << "the kernel cleared the flag itself";

    SerialPort port;
    EXPECT_TRUE(port.Open(path)) << port.GetProblem().holderPid;
    port.Close();
    EXPECT_FALSE(IsExclusive(path));
}
}
