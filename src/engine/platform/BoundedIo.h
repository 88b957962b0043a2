#pragma once

#include <chrono>
#include <cstddef>

#include "engine/platform/PortWriteStatus.h"

// Writing to a port's descriptor and waiting for what was written to leave, for every kind of
// port alike: never for good (the stall limit counts from the last byte that moved), and never
// past a stop request for longer than one wait slice (platform/Interruption.h). The descriptor
// is non-blocking; ports differ only in how they open and what "left" means for them.

// How the descriptor takes bytes.
enum class DescriptorKind
{
    Stream,    // a terminal line or another file: write()
    Socket,    // a connected stream socket: send(), a broken connection no SIGPIPE
    Datagram,  // a connected datagram socket: one send() is one datagram, whole or not at all
};

// Writes every byte in order. Stalled when no byte could leave for the stall limit, or on a
// stop request; Failed at once when the descriptor refuses them (the device vanished, the
// connection broke, a datagram's peer refused an earlier one).
PortWriteStatus WriteBounded(int fd, const void* data, std::size_t size, DescriptorKind kind);

// The bytes written to fd that have not left yet; 0 once all have, -1 when the descriptor
// failed meanwhile (the connection broke).
using PendingBytes = int (*)(int fd);

// Waits until pending(fd) is 0. Between looks it sleeps about as long as the bytes left take
// at `perByte` (a few milliseconds when that is zero, unknown), at most one wait slice.
// Stalled when the count did not go down for the stall limit, or on a stop request; Failed
// when pending says so.
PortWriteStatus DrainBounded(int fd, PendingBytes pending, std::chrono::microseconds perByte);

// The time to the deadline in milliseconds, at most one wait slice; 0 once it has passed.
int WaitSliceUntil(std::chrono::steady_clock::time_point deadline);
