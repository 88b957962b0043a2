#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/SerialPort.h"
#include "platform/UucpLock.h"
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
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", pid);
    return text;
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
    port.Close();
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    ASSERT_EQ('1', answer) << "the holder could not open the port";
    EXPECT_FALSE(openedWhileHeld);
    EXPECT_TRUE(port.Open(m_pty.SlavePath())) << "refused after the holder went";
}

struct LockCase
{
    const char* name;
    bool ownerAlive;
    bool opens;
};

void PrintTo(const LockCase& lockCase, std::ostream* os)
{
    *os << lockCase.name;
}

class PortLockFileTest : public PortInUseTest, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(PortLockFileTest, LiveLockRefusesStaleLockIsTakenOver)
{
    const long owner = GetParam().ownerAlive ? static_cast<long>(getppid()) : GoneProcess();
    WriteLock(HdbText(owner));

    SerialPort port;
    EXPECT_EQ(GetParam().opens, port.Open(m_pty.SlavePath()));
    if (GetParam().opens)
    {
        EXPECT_EQ(HdbText(getpid()), ReadWholeFile(m_lockFile)) << "no lock of our own while open";
        port.Close();
        EXPECT_NE(0, access(m_lockFile.c_str(), F_OK)) << "our lock outlived the close";
    }
    else
    {
        EXPECT_EQ(HdbText(owner), ReadWholeFile(m_lockFile)) << "someone else's live lock was touched";
    }
}

const LockCase kLockCases[] = {
    {"LiveOwner", true, false},
    {"StaleOwner", false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortLockFileTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info)
                         { return std::string(info.param.name); });

TEST_F(PortInUseTest, UnwritableLockFolderIsNoRefusal)
{
    SetUucpLockFolder(m_lockDir + "/missing");
    SerialPort port;
    EXPECT_TRUE(port.Open(m_pty.SlavePath()));
}
}
