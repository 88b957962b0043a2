#include "engine/feed/ListenNowPlayingSource.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/feed/FirstLine.h"

namespace
{
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string FirstLineOf(const char* data, std::size_t size)
{
    std::size_t end = 0;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    return std::string(data, end);
}

struct Client
{
    Descriptor fd;
    std::string address;
    std::string pending;  // bytes after the last line end
};
}

ListenNowPlayingSource::ListenNowPlayingSource(const NowPlayingSourceName& name,
                                               const NetworkSourceOptions& options)
    : NetworkNowPlayingSource(name, options)
{
}

void ListenNowPlayingSource::Run()
{
    m_refused.clear();
    do
    {
        const Descriptor socket(Bind());
        if (socket.Get() < 0)
            continue;
        SetProblem(std::string());
        if (m_name.kind == NowPlayingSourceKind::ListenUdp)
            ServeUdp(socket.Get());
        else
            ServeTcp(socket.Get());
        if (IsStopping())
            return;
    } while (WaitFor(m_options.network.pollSeconds * 1000));
}

int ListenNowPlayingSource::Bind()
{
    const bool udp = m_name.kind == NowPlayingSourceKind::ListenUdp;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = udp ? SOCK_DGRAM : SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(m_name.port);
    const int looked = getaddrinfo(m_name.host.c_str(), port.c_str(), &hints, &found);
    if (looked != 0)
    {
        SetProblem(std::string("cannot find ") + m_name.host + ": " + gai_strerror(looked));
        return -1;
    }
    int error = 0;
    int bound = -1;
    for (const addrinfo* entry = found; entry && bound < 0; entry = entry->ai_next)
    {
        int fd = socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                        entry->ai_protocol);
        if (fd < 0)
        {
            error = errno;
            continue;
        }
        const int on = 1;
        const int off = 0;
        if (!udp)
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // "::" takes IPv4 senders too, as mapped addresses.
        if (entry->ai_family == AF_INET6)
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        if (bind(fd, entry->ai_addr, entry->ai_addrlen) != 0 || (!udp && listen(fd, 16) != 0))
        {
            error = errno;
            close(fd);
            continue;
        }
        bound = fd;
    }
    freeaddrinfo(found);
    if (bound < 0)
        SetProblem("cannot listen: " + std::string(std::strerror(error)));
    return bound;
}

bool ListenNowPlayingSource::Admit(const sockaddr* sender)
{
    if (IsSenderAllowed(m_options.network.allow, sender))
        return true;
    const std::string address = DescribeSenderAddress(sender);
    // Senders from anywhere must not grow the memory without bound: past this many, each may
    // be said once more.
    if (m_refused.size() >= 4096)
        m_refused.clear();
    if (m_refused.insert(address).second)
        Notice("The now-playing source " + GetLogName() + " refused a line from " + address +
               ", which nowplayingallow does not name");
    return false;
}

void ListenNowPlayingSource::ServeUdp(int socket)
{
    std::vector<char> datagram(65536);
    pollfd watched[2] = {{StopDescriptor(), POLLIN, 0}, {socket, POLLIN, 0}};
    while (!IsStopping())
    {
        if (poll(watched, 2, -1) < 0)
            continue;
        if (watched[0].revents != 0)
            return;
        for (;;)
        {
            sockaddr_storage sender{};
            socklen_t senderSize = sizeof sender;
            const ssize_t size = recvfrom(socket, datagram.data(), datagram.size(), 0,
                                          reinterpret_cast<sockaddr*>(&sender), &senderSize);
            if (size < 0)
                break;
            if (Admit(reinterpret_cast<const sockaddr*>(&sender)))
                Deliver(FirstLineOf(datagram.data(), static_cast<std::size_t>(size)));
        }
    }
}

void ListenNowPlayingSource::ServeTcp(int socket)
{
    std::map<int, Client> clients;
    std::vector<pollfd> watched;
    char buffer[4096];
    while (!IsStopping())
    {
        watched.assign({{StopDescriptor(), POLLIN, 0}, {socket, POLLIN, 0}});
        for (const auto& [fd, client] : clients)
            watched.push_back({fd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            return;
        if (watched[1].revents != 0)
        {
            sockaddr_storage sender{};
            socklen_t senderSize = sizeof sender;
            Descriptor accepted(accept4(socket, reinterpret_cast<sockaddr*>(&sender), &senderSize,
                                        SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (accepted.Get() >= 0 && Admit(reinterpret_cast<const sockaddr*>(&sender)))
            {
                const int fd = accepted.Get();
                clients[fd] = Client{std::move(accepted),
                                     DescribeSenderAddress(reinterpret_cast<sockaddr*>(&sender)),
                                     std::string()};
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i)
        {
            if (watched[i].revents == 0)
                continue;
            Client& client = clients[watched[i].fd];
            const ssize_t size = recv(watched[i].fd, buffer, sizeof buffer, 0);
            if (size < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (size <= 0)
            {
                // A last line needs no line end: the close ends it.
                if (!client.pending.empty())
                    Deliver(FirstLineOf(client.pending.data(), client.pending.size()));
                clients.erase(watched[i].fd);
                continue;
            }
            client.pending.append(buffer, static_cast<std::size_t>(size));
            std::size_t start = 0;
            for (std::size_t end; (end = client.pending.find('\n', start)) != std::string::npos;
                 start = end + 1)
            {
                std::size_t lineEnd = end;
                if (lineEnd > start && client.pending[lineEnd - 1] == '\r')
                    --lineEnd;
                Deliver(client.pending.substr(start, lineEnd - start));
            }
            client.pending.erase(0, start);
            if (client.pending.size() > kFirstLineLimit)
            {
                Notice("The now-playing source " + GetLogName() + " closed the connection from " +
                       client.address + ": its line is longer than 64 KiB");
                clients.erase(watched[i].fd);
            }
        }
    }
}
