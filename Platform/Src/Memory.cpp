/*
 * Backs three allocators with the global `operator new` and `delete`. `Brel::Allocator` answers
 * exhaustion with null, while the other two let `std::bad_alloc` through.
 */
#include <Brel/Allocator.h>
#include <kelocore/RecycledMemory.h>
#include <kelocore/SmallBlockAllocator.h>

#include <cstring>
#include <new>
#include <utility>

void* Brel::Allocator::Allocate(std::size_t inBytes) noexcept
{
    return ::operator new(inBytes, std::nothrow);
}

void Brel::Allocator::Dispose(void* inBlock, std::size_t inBytes) noexcept
{
    ::operator delete(inBlock, inBytes);
}

namespace kelocore::utility {

void* SmallBlockAllocator::Allocate(std::size_t inBytes)
{
    return ::operator new(inBytes);
}

void SmallBlockAllocator::Dispose(void* inBlock, std::size_t inBytes) noexcept
{
    ::operator delete(inBlock, inBytes);
}

// Keeps its block while that is large enough. A larger request frees it, so old contents are lost
// and earlier pointers dangle.
void* RecycledMemory::Allocate(std::size_t inBytes)
{
    if (!mBlock || inBytes > mCapacity) {
        // Emptied first, so that a throwing `new` leaves no dangling block behind.
        Dispose();
        mBlock = ::operator new(inBytes);
        mCapacity = inBytes;
    }
#ifdef CANTRIX_CHECKED
    std::memset(mBlock, 0xFF, mCapacity); // a NaN, as a float and as a double
#endif
    return mBlock;
}

void RecycledMemory::Dispose()
{
    ::operator delete(std::exchange(mBlock, nullptr), std::exchange(mCapacity, 0));
}

} // namespace kelocore::utility
