#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>

// One socket address, ready for connect().
struct SocketAddress
{
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// What a host-name lookup answered: a getaddrinfo() error (EAI_...), 0 when the name was found,
// and its addresses written numerically ("127.0.0.1", "::1").
struct HostAnswer
{
    int lookupError = 0;
    std::vector<std::string> addresses;
};

// Looks a host name up; runs on a worker thread, so it may block.
using HostNameLookup = std::function<HostAnswer(const std::string& host)>;

// Puts another lookup in place of the system's (getaddrinfo), for the whole process, and returns
// the one it replaces; an empty one restores the system's. Tests answer names themselves, so
// that no test ever asks a name server.
HostNameLookup SetHostNameLookupForTests(HostNameLookup lookup);

struct ResolvedHost
{
    enum class Status
    {
        Found,
        UnknownHost,  // the name has no address
        TimedOut,     // no answer before the deadline
        Interrupted,  // the program was told to stop while waiting
        Failed,       // the lookup itself failed (no name server reachable...): see lookupError
    };
    Status status = Status::Failed;
    int lookupError = 0;
    std::vector<SocketAddress> addresses;  // Found: each with the port set
};

// The addresses of a host for sockets of a type (SOCK_STREAM, SOCK_DGRAM). An address written
// numerically is taken as it is and never looked up. A name is looked up on a worker thread that
// the caller waits on until the deadline at most: a lookup that answers later is left to finish
// on its own and its answer is dropped, so a slow name server never holds the caller longer.
ResolvedHost ResolveHost(const std::string& host, std::uint16_t port, int socketType,
                         std::chrono::steady_clock::time_point deadline);
