#include "support/UnitAllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> s_allocations{0};
}

long AllocationCount()
{
    return s_allocations;
}

// The array and nothrow forms all come here through the library's own definitions.
void* operator new(std::size_t size)
{
    ++s_allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
