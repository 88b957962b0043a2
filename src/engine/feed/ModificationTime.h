#pragma once

#include <optional>

// A file's last-write time in milliseconds since the epoch, so that two titles written within
// one second are still told apart; nothing when the file is missing, its times cannot be read,
// or it is no regular file (a pipe or a device is never read, so it counts as none). The path
// is in the system's bytes: one stat() and nothing allocated, as a poll tick needs.
std::optional<long long> GetModificationMilliseconds(const char* path);
