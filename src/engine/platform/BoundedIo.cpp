#include "engine/platform/BoundedIo.h"

#include "engine/platform/Interruption.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The look-again interval while a drain has no rate to go by.
constexpr std::chrono::microseconds s_unknownRateLook{2000};
// Never busier than this, however few bytes are left.
constexpr std::chrono::microseconds s_shortestLook{100};

ssize_t Put(int fd, const char* data, std::size_t size, DescriptorKind kind)
{
    if (kind == DescriptorKind::Stream)
        return write(fd, data, size);
    return send(fd, data, size, MSG_NOSIGNAL);
}

void Sleep(std::chrono::microseconds length)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
    timespec span;
    span.tv_sec = static_cast<time_t>(seconds.count());
    span.tv_nsec = static_cast<long>((length - seconds).count() * 1000);
    nanosleep(&span, nullptr);
}
}

int WaitSliceUntil(Clock::time_point deadline)
{
    return std::min(MillisecondsLeft(deadline), kWaitSliceMs);
}

PortWriteStatus WriteBounded(int fd, const void* data, std::size_t size, DescriptorKind kind)
{
    const char* next = static_cast<const char*>(data);
    Clock::time_point deadline = StallDeadline();
    while (size > 0)
    {
        const ssize_t written = Put(fd, next, size, kind);
        if (written > 0)
        {
            if (kind == DescriptorKind::Datagram)
                break;
            next += written;
            size -= static_cast<std::size_t>(written);
            deadline = StallDeadline();
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // ENOBUFS: a datagram found the interface's queue full for the moment.
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS)
            return PortWriteStatus::Failed;

        if (IsInterruptionRequested())
            return PortWriteStatus::Stalled;
        const int slice = WaitSliceUntil(deadline);
        if (slice == 0)
            return PortWriteStatus::Stalled;
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = poll(&waiting, 1, slice);
        if (ready < 0 && errno != EINTR)
            return PortWriteStatus::Failed;
        if (ready > 0 && (waiting.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (waiting.revents & POLLOUT) == 0)
            return PortWriteStatus::Failed;
    }
    return PortWriteStatus::Done;
}

PortWriteStatus DrainBounded(int fd, PendingBytes pending, std::chrono::microseconds perByte)
{
    Clock::time_point deadline = StallDeadline();
    int last = pending(fd);
    while (last > 0)
    {
        if (IsInterruptionRequested() || MillisecondsLeft(deadline) == 0)
            return PortWriteStatus::Stalled;
        const std::chrono::microseconds look =
            perByte.count() > 0 ? perByte * last : s_unknownRateLook;
        Sleep(std::clamp(look, s_shortestLook,
                         std::chrono::microseconds(std::chrono::milliseconds(kWaitSliceMs))));
        const int now = pending(fd);
        if (now < last)
            deadline = StallDeadline();
        last = now;
    }
    return last < 0 ? PortWriteStatus::Failed : PortWriteStatus::Done;
}
