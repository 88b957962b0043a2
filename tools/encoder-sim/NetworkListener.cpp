/*
 * Turns a "tcp:HOST:PORT" or "udp:HOST:PORT" text into a ListenAddress and opens a socket bound to
 * it. ParseListenAddress only checks the form of the text. OpenListener resolves the host with
 * getaddrinfo, binds the first result and, for TCP, also listens on it. It then reads the local
 * address back with getsockname, so the announced name carries the port actually bound, which
 * differs from the requested one when that was 0.
 */
#include "NetworkListener.h"

#include <cerrno>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Connections wait here while an earlier one is being read: they are taken one after another.
constexpr int s_backlog = 8;

// Accepts one to five decimal digits whose value is at most 65535. The length cap keeps stoul far
// from overflow, and leading zeros such as "00080" pass.
bool IsPortNumber(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoul(text) <= 65535;
}
}

std::optional<ListenAddress> ParseListenAddress(const std::string& text)
{
    ListenAddress address;
    // rfind at position 0 tests only for the prefix. Both schemes are four characters long, so
    // substr(4) below skips exactly the scheme.
    if (text.rfind("tcp:", 0) == 0)
        address.udp = false;
    else if (text.rfind("udp:", 0) == 0)
        address.udp = true;
    else
        return std::nullopt;
    const std::string rest = text.substr(4);
    std::size_t colon;
    // A bracketed host may contain colons, as IPv6 does. The character right after ']' must be the
    // port colon, so "[::1]:80" gives host "::1" and port "80", while "[::1]" and "[::1]x80" are
    // refused.
    if (!rest.empty() && rest[0] == '[')
    {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return std::nullopt;
        address.host = rest.substr(1, close - 1);
        colon = close + 1;
    }
    else
    {
        // Without brackets exactly one colon is allowed, so an unbracketed IPv6 address such as
        // "::1:80" is refused rather than split.
        colon = rest.find(':');
        if (colon == std::string::npos || rest.find(':', colon + 1) != std::string::npos)
            return std::nullopt;
        address.host = rest.substr(0, colon);
    }
    address.port = rest.substr(colon + 1);
    // An empty host is refused in both forms, "[]:80" included. The port check also refuses an
    // empty port, as in "tcp:host:".
    if (address.host.empty() || !IsPortNumber(address.port))
        return std::nullopt;
    return address;
}

int OpenListener(const ListenAddress& address, std::string& announced, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = address.udp ? SOCK_DGRAM : SOCK_STREAM;
    // AI_NUMERICSERV keeps the port text from being looked up as a service name.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
    if (lookup != 0)
    {
        error = "cannot listen on " + address.host + ": " + gai_strerror(lookup);
        return -1;
    }
    // Only the first address getaddrinfo returns is used, even when the name resolves to several.
    const int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd >= 0 && !address.udp)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Short-circuiting stops at the first failing step, and UDP skips listen.
    const bool bound = fd >= 0 && bind(fd, found->ai_addr, found->ai_addrlen) == 0 &&
                       (address.udp || listen(fd, s_backlog) == 0);
    // The family is copied out because found is freed before the announced name is formatted.
    const int family = found->ai_family;
    freeaddrinfo(found);
    if (!bound)
    {
        error = std::string("cannot listen on ") + (address.udp ? "udp:" : "tcp:") +
                address.host + ":" + address.port + ": " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return -1;
    }

    sockaddr_storage local{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    char host[NI_MAXHOST] = {};
    char port[NI_MAXSERV] = {};
    getnameinfo(reinterpret_cast<sockaddr*>(&local), length, host, sizeof host, port, sizeof port,
                NI_NUMERICHOST | NI_NUMERICSERV);
    const std::string shownHost = family == AF_INET6 ? "[" + std::string(host) + "]" : host;
    announced = (address.udp ? "udp://" : "tcp://") + shownHost + ":" + port;
    return fd;
}
