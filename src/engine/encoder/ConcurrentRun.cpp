#include "engine/encoder/ConcurrentRun.h"

#include <system_error>
#include <thread>
#include <vector>

void RunConcurrently(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftToCaller;
    for (std::size_t index = 1; index < count; ++index)
    {
        try
        {
            threads.emplace_back(work, index);
        }
        catch (const std::system_error&)
        {
            leftToCaller.push_back(index);
        }
    }
    if (count > 0)
        work(0);
    for (std::size_t index : leftToCaller)
        work(index);
    for (std::thread& thread : threads)
        thread.join();
}
