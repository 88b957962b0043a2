// Which session bus the screen-reader watch may ask: only one that is there. Asking the
// toolkit for "the session bus" without one started a bus daemon at every start of the window.
#include <fstream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/SessionBus.h"
#include "support/TempFolder.h"

namespace
{
// Binds a Unix socket at the path, as a bus daemon does; closed with the object.
class BoundSocket
{
public:
    explicit BoundSocket(const std::string& path)
    {
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() { close(m_fd); }
    bool IsBound() const { return m_bound; }

private:
    int m_fd = -1;
    bool m_bound = false;
};

TEST(SessionBusTest, TheVariableNamesTheBusWithoutAutolaunch)
{
    const struct
    {
        const char* variable;
        const char* address;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
        {"unix:abstract=/tmp/dbus-x,guid=1;tcp:host=localhost,port=1",
         "unix:abstract=/tmp/dbus-x,guid=1;tcp:host=localhost,port=1"},
        {"autolaunch:", ""},
        {"autolaunch:scope=x;unix:path=/b", "unix:path=/b"},
        {"unix:path=/a;autolaunch:", "unix:path=/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSessionBusAddress(c.variable, "/nonexistent"), c.address) << c.variable;
}

TEST(SessionBusTest, WithoutTheVariableOnlyTheRuntimeFoldersSocket)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());

    EXPECT_EQ(FindSessionBusAddress(nullptr, nullptr), "");
    EXPECT_EQ(FindSessionBusAddress("", folder.Path().c_str()), "") << "no socket there";
    EXPECT_EQ(FindSessionBusAddress(nullptr, "relative/run"), "");

    std::ofstream(folder / "bus") << "not a socket";
    EXPECT_EQ(FindSessionBusAddress(nullptr, folder.Path().c_str()), "");
    ASSERT_EQ(unlink((folder / "bus").c_str()), 0);

    const BoundSocket bus(folder / "bus");
    ASSERT_TRUE(bus.IsBound());
    EXPECT_EQ(FindSessionBusAddress(nullptr, folder.Path().c_str()),
              "unix:path=" + folder.Path() + "/bus");
    EXPECT_EQ(FindSessionBusAddress("", folder.Path().c_str()),
              "unix:path=" + folder.Path() + "/bus");
}

TEST(SessionBusTest, TheSocketsPathIsEscapedAsAnAddress)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string runtime = folder / "run time;x=1";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    const BoundSocket bus(runtime + "/bus");
    ASSERT_TRUE(bus.IsBound());
    EXPECT_EQ(FindSessionBusAddress(nullptr, runtime.c_str()),
              "unix:path=" + folder.Path() + "/run%20time%3bx%3d1/bus");
}
}
