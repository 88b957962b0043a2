#include "support/PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// Waits up to timeoutMs for the master to have bytes; false on time-out or error.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd waiter = {fd, POLLIN, 0};
    for (;;)
    {
        const int ready = poll(&waiter, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (waiter.revents & POLLIN) != 0;
    }
}

// One read of at most size bytes; 0 when nothing could be read.
std::size_t ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;)
    {
        const ssize_t got = read(fd, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}
}

PtyPair::PtyPair()
{
    char path[256] = {};
    termios raw = {};
    cfmakeraw(&raw);
    cfsetspeed(&raw, B9600);
    if (openpty(&m_master, &m_slave, path, &raw, nullptr) != 0)
    {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = path;
}

PtyPair::~PtyPair()
{
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

void PtyPair::CloseMaster()
{
    if (m_master >= 0)
        close(m_master);
    m_master = -1;
}

void PtyPair::CloseSlave()
{
    if (m_slave >= 0)
        close(m_slave);
    m_slave = -1;
}

std::string PtyPair::ReadAvailable(int timeoutMs)
{
    std::string received;
    char buffer[4096];
    while (WaitReadable(m_master, timeoutMs))
    {
        const std::size_t got = ReadSome(m_master, buffer, sizeof buffer);
        if (got == 0)
            break;
        received.append(buffer, got);
    }
    return received;
}

std::string PtyPair::ReadExactly(std::size_t count, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    char buffer[4096];
    while (received.size() < count)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - Clock::now()).count();
        if (left <= 0 || !WaitReadable(m_master, static_cast<int>(left)))
            break;
        const std::size_t wanted = std::min(sizeof buffer, count - received.size());
        const std::size_t got = ReadSome(m_master, buffer, wanted);
        if (got == 0)
            break;
        received.append(buffer, got);
    }
    return received;
}

bool PtyPair::IsSlaveExclusive() const
{
    int exclusive = 0;
    return ioctl(m_slave, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}
