/*
 * Replaces the global allocation operators, except on Windows, to keep running totals for each
 * thread. A counter copies both totals when it is made and subtracts them later, so counters can
 * overlap without a reset.
 */
#include "Support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::ptrdiff_t sAllocations = 0;
thread_local std::ptrdiff_t sFrees = 0;

} // namespace

#ifndef _WIN32

// The sanitizers replace each form by itself, so none may be left to forward to another.

[[gnu::noinline]] void* operator new(std::size_t inBytes, const std::nothrow_t&) noexcept
{
    ++sAllocations;
    // malloc(0) may return null, which the throwing form would take for a failure.
    return std::malloc(inBytes ? inBytes : 1);
}

void* operator new(std::size_t inBytes)
{
    void* block = operator new(inBytes, std::nothrow);
    return block ? block : throw std::bad_alloc();
}

void* operator new[](std::size_t inBytes)
{
    return operator new(inBytes);
}

[[gnu::noinline]] void operator delete(void* inBlock) noexcept
{
    // Deleting null is legal and frees nothing, so it must not count.
    sFrees += inBlock != nullptr;
    std::free(inBlock);
}

void operator delete(void* inBlock, std::size_t) noexcept
{
    operator delete(inBlock);
}

void operator delete[](void* inBlock) noexcept
{
    operator delete(inBlock);
}

void operator delete[](void* inBlock, std::size_t) noexcept
{
    operator delete(inBlock);
}

#endif

namespace Cx::Testing {

AllocationCounter::AllocationCounter()
    : mAllocationsBefore(sAllocations)
    , mFreesBefore(sFrees)
{
}

std::ptrdiff_t AllocationCounter::GetAllocations() const
{
    return sAllocations - mAllocationsBefore;
}

std::ptrdiff_t AllocationCounter::GetLiveBlocks() const
{
    // The result is negative if the thread frees older blocks: 3 allocations and 5 frees give -2.
    return GetAllocations() - (sFrees - mFreesBefore);
}

} // namespace Cx::Testing
