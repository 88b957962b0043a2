#pragma once

#include <cstddef>
#include <functional>

// Runs work(0) ... work(count - 1) at the same time, the first on the calling thread and each
// other one on a thread of its own, and returns when all have returned. One piece of work runs
// on the calling thread alone. A thread the system will not start leaves its work to the
// calling thread, after its own.
void RunConcurrently(std::size_t count, const std::function<void(std::size_t)>& work);
