#pragma once

#include <chrono>

// How a write or the final drain ended, on a serial line or a network connection.
enum class PortWriteStatus
{
    Done,
    Stalled,  // no byte could leave for the stall limit: flow control held, adapter hung, a
              // peer that stopped reading
    Failed,   // the write was refused: the device vanished (EIO, ENXIO), the connection broke
};

// The time a write or the drain may make no progress, on any kind of port, before it ends
// Stalled.
constexpr int kStallLimitMs = 2000;

// When a write or a drain that makes no progress from now on ends Stalled.
inline std::chrono::steady_clock::time_point StallDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kStallLimitMs);
}

// The milliseconds left until deadline, 0 once it has passed: a timeout for poll().
inline int MillisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    return left > 0 ? static_cast<int>(left) : 0;
}
