#pragma once

#include <cstddef>

// Reads what a device or a connection sent back, waiting up to timeoutMs for the first byte
// (0: only what is there already). The byte count; 0 when nothing came in time or the peer
// closed, -1 on an error. An interruption while waiting is taken as nothing.
long ReadWithin(int fd, void* data, std::size_t size, int timeoutMs);
