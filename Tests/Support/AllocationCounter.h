#pragma once

#include <cstddef>

namespace Cx::Testing {

/// Counts what the calling thread allocates and frees from now on, inside the library too.
class AllocationCounter {
public:
    /// A Windows library does not use the program's `operator new`, so there the counts say nothing.
#ifdef _WIN32
    static constexpr bool kSeesLibrary = false;
#else
    static constexpr bool kSeesLibrary = true;
#endif

    AllocationCounter();

    std::ptrdiff_t GetAllocations() const;

    /// Allocations less frees.
    std::ptrdiff_t GetLiveBlocks() const;

private:
    std::ptrdiff_t mAllocationsBefore;
    std::ptrdiff_t mFreesBefore;
};

} // namespace Cx::Testing

#define SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED()                                                                \
    if (!::Cx::Testing::AllocationCounter::kSeesLibrary)                                                     \
    GTEST_SKIP() << "The library's allocations cannot be counted on this platform."
