#include "AllocationWatch.h"

#include <cstdlib>
#include <new>

namespace {

size_t g_limit = AllocationWatch::kNoLimit;
size_t g_largest = 0;

void* Allocate(size_t size)
{
    if (size > g_largest)
        g_largest = size;
    if (size > g_limit)
        throw std::bad_alloc();
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}

void* operator new[](size_t size)
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, size_t) noexcept
{
    std::free(block);
}

AllocationWatch::AllocationWatch(size_t limit) : previousLimit_(g_limit), previousLargest_(g_largest)
{
    g_limit = limit;
    g_largest = 0;
}

AllocationWatch::~AllocationWatch()
{
    g_limit = previousLimit_;
    if (previousLargest_ > g_largest)
        g_largest = previousLargest_;
}

size_t AllocationWatch::Largest() const
{
    return g_largest;
}
