#include "engine/platform/NetworkPort.h"

#include "engine/platform/BoundedIo.h"
#include "engine/platform/HostResolver.h"
#include "engine/platform/Interruption.h"
#include "engine/platform/PortRead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

PortProblemKind ClassifyConnectError(int error)
{
    switch (error)
    {
    case ECONNREFUSED:
        return PortProblemKind::ConnectionRefused;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
        return PortProblemKind::Unreachable;
    case ETIMEDOUT:
        return PortProblemKind::TimedOut;
    default:
        return PortProblemKind::Other;
    }
}

// A connected, non-blocking socket to the address, or -1 with the reason in error.
int Connect(const SocketAddress& address, int socketType, Clock::time_point deadline, int& error)
{
    const int fd = socket(address.storage.ss_family, socketType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        error = errno;
        return -1;
    }
    if (socketType == SOCK_STREAM)
    {
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0)
        return fd;
    error = errno;
    while (error == EINPROGRESS || error == EINTR)
    {
        if (IsInterruptionRequested())
        {
            error = EINTR;
            break;
        }
        const int slice = WaitSliceUntil(deadline);
        if (slice == 0)
        {
            error = ETIMEDOUT;
            break;
        }
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = poll(&waiting, 1, slice);
        if (ready < 0 && errno != EINTR)
        {
            error = errno;
            break;
        }
        if (ready > 0)
        {
            socklen_t length = sizeof error;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            if (error == 0)
                return fd;
        }
    }
    close(fd);
    return -1;
}

// The socket's pending error, cleared by reading it; 0 when there is none.
int TakeSocketError(int fd)
{
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

bool IsTcpClosed(int fd)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    return getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
           info.tcpi_state == TCP_CLOSE;
}
}

NetworkPort::~NetworkPort()
{
    Close();
}

bool NetworkPort::Refuse(PortProblemKind kind, int systemError, const std::string& text)
{
    m_problem.kind = kind;
    m_problem.systemError = systemError;
    m_problem.systemErrorText =
        !text.empty() ? text
                      : systemError != 0 ? std::system_category().message(systemError) : "";
    return false;
}

bool NetworkPort::Open(const std::string& portName)
{
    Close();
    m_problem = PortProblem();
    m_problem.device = portName;
    m_broken = false;
    const EncoderAddress address = ParseEncoderAddress(portName);
    if (!address.IsNetwork() || address.malformed)
        return Refuse(PortProblemKind::BadAddress);
    m_transport = address.transport;

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kConnectLimitMs);
    const int socketType = m_transport == EncoderTransport::Tcp ? SOCK_STREAM : SOCK_DGRAM;
    const ResolvedHost resolved = ResolveHost(address.host, address.port, socketType, deadline);
    switch (resolved.status)
    {
    case ResolvedHost::Status::Found:
        break;
    case ResolvedHost::Status::UnknownHost:
        return Refuse(PortProblemKind::UnknownHost);
    case ResolvedHost::Status::TimedOut:
        return Refuse(PortProblemKind::TimedOut);
    case ResolvedHost::Status::Interrupted:
        return Refuse(PortProblemKind::Other, EINTR);
    case ResolvedHost::Status::Failed:
        return Refuse(PortProblemKind::Other, 0, gai_strerror(resolved.lookupError));
    }

    // Each address in turn, as long as the time lasts: a name may have an IPv6 address that
    // this machine cannot reach before an IPv4 one that works.
    int error = ETIMEDOUT;
    for (const SocketAddress& candidate : resolved.addresses)
    {
        m_fd = Connect(candidate, socketType, deadline, error);
        if (m_fd >= 0)
            return true;
        if (error == ETIMEDOUT || error == EINTR)
            break;
    }
    return Refuse(ClassifyConnectError(error), error);
}

PortProblemKind NetworkPort::CheckBeforeSend() const
{
    return m_transport == EncoderTransport::Udp ? PortProblemKind::NotCheckable
                                                : PortProblemKind::None;
}

PortWriteStatus NetworkPort::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_broken)
        return m_broken ? PortWriteStatus::Failed : PortWriteStatus::Done;
    const PortWriteStatus status = WriteBounded(
        m_fd, data, size,
        m_transport == EncoderTransport::Udp ? DescriptorKind::Datagram : DescriptorKind::Socket);
    m_broken = status == PortWriteStatus::Failed;
    return status;
}

PortWriteStatus NetworkPort::WaitUntilSent()
{
    return m_broken ? PortWriteStatus::Failed : PortWriteStatus::Done;
}

namespace
{
// The bytes the peer has not acknowledged yet; they only go down while it takes them. -1 once
// the connection broke.
int UnacknowledgedBytes(int fd)
{
    if (IsTcpClosed(fd) || TakeSocketError(fd) != 0)
        return -1;
    int pending = 0;
    return ioctl(fd, SIOCOUTQ, &pending) == 0 ? pending : -1;
}
}

PortWriteStatus NetworkPort::DrainTcp()
{
    return DrainBounded(m_fd, UnacknowledgedBytes, std::chrono::microseconds(0));
}

void NetworkPort::Release(bool reset)
{
    if (reset)
    {
        // Closing with a zero linger resets the connection and drops what is still queued.
        const linger now{1, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    else if (m_transport == EncoderTransport::Tcp)
    {
        shutdown(m_fd, SHUT_WR);
        // Input left unread would make the close a reset, which may cost the peer what it
        // has not read yet.
        char discard[512];
        while (recv(m_fd, discard, sizeof discard, MSG_DONTWAIT) > 0)
        {
        }
    }
    close(m_fd);
    m_fd = -1;
}

PortWriteStatus NetworkPort::Close()
{
    if (m_fd < 0)
        return PortWriteStatus::Done;
    PortWriteStatus status = m_broken ? PortWriteStatus::Failed : PortWriteStatus::Done;
    if (m_transport == EncoderTransport::Tcp)
    {
        if (!m_broken)
            status = DrainTcp();
        Release(status != PortWriteStatus::Done);
    }
    else
    {
        // A refusal of the last datagram arrives after its send: it is only seen here.
        if (!m_broken && TakeSocketError(m_fd) == ECONNREFUSED)
            status = PortWriteStatus::Failed;
        Release(false);
    }
    m_broken = false;
    return status;
}

long NetworkPort::Read(void* data, std::size_t size, int timeoutMs)
{
    return ReadWithin(m_fd, data, size, timeoutMs);
}
