// The one-instance guard: a lock that a running copy holds, not a process number in a file.
#include <fstream>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/InstanceLock.h"
#include "support/AsNobody.h"
#include "support/TempFolder.h"

namespace
{
const char kName[] = "telvio-radio.lock";

class InstanceLockTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsOk()); }

    std::string LockPath() const { return m_folder / kName; }

    TempFolder m_folder;
};

// A reused process number, or pid 1, in the file once made the program say "already running"
// and end, with no copy running at all.
TEST_F(InstanceLockTest, LiveProcessNumbersInAStaleFileDoNotCount)
{
    for (const pid_t live : {getpid(), getppid(), static_cast<pid_t>(1)})
    {
        std::ofstream(LockPath()) << live << "\n";
        InstanceLock lock;
        EXPECT_EQ(lock.Acquire(m_folder.Path(), kName), InstanceLock::Result::Acquired) << live;
    }
}

TEST_F(InstanceLockTest, HeldUntilReleasedThenFree)
{
    InstanceLock first;
    ASSERT_EQ(first.Acquire(m_folder.Path(), kName), InstanceLock::Result::Acquired);
    InstanceLock second;
    EXPECT_EQ(second.Acquire(m_folder.Path(), kName), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_EQ(second.Acquire(m_folder.Path(), kName), InstanceLock::Result::Acquired);
}

// The kernel lets go of a copy that was killed: nothing for the next start to clean up.
TEST_F(InstanceLockTest, KilledHolderLeavesTheLockFree)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstanceLock lock;
        const char held = lock.Acquire(m_folder.Path(), kName) == InstanceLock::Result::Acquired;
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_TRUE(held);

    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(m_folder.Path(), kName), InstanceLock::Result::HeldElsewhere);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(lock.Acquire(m_folder.Path(), kName), InstanceLock::Result::Acquired);
}

TEST_F(InstanceLockTest, TheSessionsRuntimeFolderWhenNamed)
{
    std::string error;
    EXPECT_EQ(PrepareInstanceLockFolder("/run/user/1000", m_folder.Path(), 1000, error),
              "/run/user/1000");
    // A relative name is no runtime folder.
    EXPECT_EQ(PrepareInstanceLockFolder("run", m_folder.Path(), getuid(), error),
              m_folder / ("telvio-" + std::to_string(getuid())));
}

// Without a runtime folder the lock goes with the boot, in a folder only its user may enter:
// never in the home folder, where it outlived a reboot.
TEST_F(InstanceLockTest, TemporaryFolderIsTheUsersAlone)
{
    const uid_t uid = getuid();
    const std::string expected = m_folder / ("telvio-" + std::to_string(uid));
    std::string error;

    ASSERT_EQ(PrepareInstanceLockFolder(nullptr, m_folder.Path(), uid, error), expected) << error;
    struct stat info;
    ASSERT_EQ(lstat(expected.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Found again as it is; one left open to others is closed.
    ASSERT_EQ(chmod(expected.c_str(), 0777), 0);
    EXPECT_EQ(PrepareInstanceLockFolder("", m_folder.Path(), uid, error), expected) << error;
    ASSERT_EQ(lstat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(InstanceLockTest, TemporaryFolderOfAnotherKindOrUserIsRefused)
{
    const uid_t uid = getuid();
    const std::string name = m_folder / ("telvio-" + std::to_string(uid));
    std::string error;

    ASSERT_EQ(mkdir((m_folder / "elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink((m_folder / "elsewhere").c_str(), name.c_str()), 0);
    EXPECT_EQ(PrepareInstanceLockFolder(nullptr, m_folder.Path(), uid, error), "");
    EXPECT_NE(error.find(name), std::string::npos) << error;

    ASSERT_EQ(unlink(name.c_str()), 0);
    std::ofstream(name) << "x";
    error.clear();
    EXPECT_EQ(PrepareInstanceLockFolder(nullptr, m_folder.Path(), uid, error), "");
    EXPECT_FALSE(error.empty());

    ASSERT_EQ(unlink(name.c_str()), 0);
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    if (uid != 0)
        GTEST_SKIP() << "only root can hand the folder to another user";
    ASSERT_EQ(chown(name.c_str(), kNobody, kNobody), 0);
    error.clear();
    EXPECT_EQ(PrepareInstanceLockFolder(nullptr, m_folder.Path(), uid, error), "");
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}
}
