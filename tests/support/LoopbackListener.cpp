#include "support/LoopbackListener.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/Pause.h"

namespace
{
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd waiting{fd, POLLIN, 0};
    int ready;
    do
        ready = poll(&waiting, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// A socket bound to the loopback address and a port the kernel picks; -1 when it cannot be.
int BindLoopback(LoopbackListener::Protocol protocol, const std::string& address,
                 std::uint16_t& port, int receiveBuffer = 0)
{
    const bool v6 = address.find(':') != std::string::npos;
    const int type = protocol == LoopbackListener::Protocol::Tcp ? SOCK_STREAM : SOCK_DGRAM;
    const int fd = socket(v6 ? AF_INET6 : AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (v6)
    {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        length = sizeof *in6;
    }
    else
    {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        inet_pton(AF_INET, address.c_str(), &in4->sin_addr);
        length = sizeof *in4;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
    {
        close(fd);
        return -1;
    }
    port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return fd;
}

DatagramPauseRecorder* s_recorder = nullptr;
}

LoopbackListener::LoopbackListener(Protocol protocol, const std::string& address,
                                   int receiveBuffer, int backlog)
    : m_protocol(protocol), m_address(address)
{
    m_fd = BindLoopback(protocol, address, m_port, receiveBuffer);
    if (m_fd >= 0 && protocol == Protocol::Tcp && listen(m_fd, backlog) != 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

LoopbackListener::~LoopbackListener()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::string LoopbackListener::PortName() const
{
    const std::string host =
        m_address.find(':') != std::string::npos ? "[" + m_address + "]" : m_address;
    return (m_protocol == Protocol::Tcp ? "tcp://" : "udp://") + host + ":" +
           std::to_string(m_port);
}

int LoopbackListener::Accept(int timeoutMs)
{
    if (!WaitReadable(m_fd, timeoutMs))
        return -1;
    return accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
}

std::optional<std::string> LoopbackListener::AcceptAndReadAll(int timeoutMs)
{
    const int connection = Accept(timeoutMs);
    if (connection < 0)
        return std::nullopt;
    std::string bytes;
    for (;;)
    {
        if (!WaitReadable(connection, timeoutMs))
        {
            close(connection);
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t count = read(connection, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(connection);
    return bytes;
}

std::optional<std::string> LoopbackListener::ReadDatagram(int timeoutMs)
{
    if (!WaitReadable(m_fd, timeoutMs))
        return std::nullopt;
    char buffer[65536];
    const ssize_t count = recv(m_fd, buffer, sizeof buffer, 0);
    if (count < 0)
        return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(count));
}

std::vector<std::string> LoopbackListener::ReadWaitingDatagrams()
{
    std::vector<std::string> datagrams;
    while (const std::optional<std::string> datagram = ReadDatagram(0))
        datagrams.push_back(*datagram);
    return datagrams;
}

bool HasIpv6Loopback()
{
    std::uint16_t port = 0;
    const int fd = BindLoopback(LoopbackListener::Protocol::Udp, "::1", port);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

std::uint16_t FindUnusedLoopbackPort(LoopbackListener::Protocol protocol,
                                     const std::string& address)
{
    std::uint16_t port = 0;
    const int fd = BindLoopback(protocol, address, port);
    if (fd >= 0)
        close(fd);
    return port;
}

DatagramPauseRecorder::DatagramPauseRecorder(LoopbackListener& listener)
    : m_listener(listener), m_previous(SetPauseFunction(ReadInsteadOfPausing))
{
    s_recorder = this;
}

DatagramPauseRecorder::~DatagramPauseRecorder()
{
    SetPauseFunction(m_previous);
    s_recorder = nullptr;
}

std::vector<std::string> DatagramPauseRecorder::Finish()
{
    for (std::string& datagram : m_listener.ReadWaitingDatagrams())
        m_datagrams.push_back(std::move(datagram));
    return m_datagrams;
}

void DatagramPauseRecorder::ReadInsteadOfPausing(unsigned long)
{
    DatagramPauseRecorder& self = *s_recorder;
    if (const std::optional<std::string> first = self.m_listener.ReadDatagram(1000))
        self.m_datagrams.push_back(*first);
    for (std::string& datagram : self.m_listener.ReadWaitingDatagrams())
        self.m_datagrams.push_back(std::move(datagram));
}

std::vector<int> FillAcceptQueue(const LoopbackListener& listener)
{
    std::vector<int> clients;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listener.Port());
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    for (int i = 0; i < 16; ++i)
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        clients.push_back(fd);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        pollfd waiting{fd, POLLOUT, 0};
        if (poll(&waiting, 1, 300) == 0)
            break;  // this one was dropped: the queue is full
    }
    return clients;
}
