#include "engine/platform/HostResolver.h"

#include "engine/platform/Interruption.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>

namespace
{
using Clock = std::chrono::steady_clock;

// How often a wait looks at the interruption request: a signal may be delivered to another
// thread and so not cut the wait short itself.
constexpr std::chrono::milliseconds s_interruptionCheck{kWaitSliceMs};

HostAnswer LookUpWithSystem(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    HostAnswer answer;
    answer.lookupError = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (answer.lookupError != 0)
        return answer;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next)
    {
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0,
                        NI_NUMERICHOST) == 0)
            answer.addresses.push_back(text);
    }
    freeaddrinfo(found);
    return answer;
}

std::mutex s_lookupMutex;
HostNameLookup s_lookup;

HostNameLookup CurrentLookup()
{
    std::lock_guard<std::mutex> lock(s_lookupMutex);
    return s_lookup ? s_lookup : HostNameLookup(LookUpWithSystem);
}

// A numeric address as a socket address with the port; false for anything that is no number.
bool ToSocketAddress(const std::string& numeric, std::uint16_t port, int socketType,
                     SocketAddress& address)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = socketType;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(numeric.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    const bool fits = found && found->ai_addrlen <= sizeof address.storage;
    if (fits)
    {
        std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
        address.length = found->ai_addrlen;
    }
    freeaddrinfo(found);
    return fits;
}

// Shared by the caller and the worker, so a worker that answers late writes into memory that
// is still there.
struct PendingLookup
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    HostAnswer answer;
};

// Starts the lookup with every signal blocked, so the worker never takes a signal that is
// meant for the program's own threads.
bool StartLookup(const std::shared_ptr<PendingLookup>& pending, const std::string& host)
{
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    bool started = true;
    try
    {
        std::thread([pending, host, lookup = CurrentLookup()] {
            HostAnswer answer = lookup(host);
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->answer = std::move(answer);
            pending->done = true;
            pending->answered.notify_all();
        }).detach();
    }
    catch (const std::system_error&)
    {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

ResolvedHost::Status StatusOf(int lookupError)
{
    switch (lookupError)
    {
    case 0:
        return ResolvedHost::Status::Found;
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return ResolvedHost::Status::UnknownHost;
    default:
        return ResolvedHost::Status::Failed;
    }
}
}

HostNameLookup SetHostNameLookupForTests(HostNameLookup lookup)
{
    std::lock_guard<std::mutex> lock(s_lookupMutex);
    HostNameLookup previous = std::move(s_lookup);
    s_lookup = std::move(lookup);
    return previous;
}

ResolvedHost ResolveHost(const std::string& host, std::uint16_t port, int socketType,
                         Clock::time_point deadline)
{
    ResolvedHost resolved;
    SocketAddress numeric;
    if (ToSocketAddress(host, port, socketType, numeric))
    {
        resolved.status = ResolvedHost::Status::Found;
        resolved.addresses.push_back(numeric);
        return resolved;
    }

    const auto pending = std::make_shared<PendingLookup>();
    if (!StartLookup(pending, host))
    {
        resolved.lookupError = EAI_AGAIN;
        return resolved;
    }
    HostAnswer answer;
    {
        std::unique_lock<std::mutex> lock(pending->mutex);
        while (!pending->done)
        {
            if (IsInterruptionRequested())
            {
                resolved.status = ResolvedHost::Status::Interrupted;
                return resolved;
            }
            const Clock::time_point now = Clock::now();
            if (now >= deadline)
            {
                resolved.status = ResolvedHost::Status::TimedOut;
                return resolved;
            }
            pending->answered.wait_until(lock, std::min(deadline, now + s_interruptionCheck));
        }
        answer = pending->answer;
    }

    resolved.lookupError = answer.lookupError;
    resolved.status = StatusOf(answer.lookupError);
    if (resolved.status != ResolvedHost::Status::Found)
        return resolved;
    for (const std::string& address : answer.addresses)
    {
        SocketAddress socketAddress;
        if (ToSocketAddress(address, port, socketType, socketAddress))
            resolved.addresses.push_back(socketAddress);
    }
    if (resolved.addresses.empty())
        resolved.status = ResolvedHost::Status::UnknownHost;
    return resolved;
}
