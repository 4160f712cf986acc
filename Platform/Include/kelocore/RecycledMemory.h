#pragma once

#include <kelocore/Export.h>

#include <cstddef>

namespace kelocore::utility {

/// Owns one block of raw memory, and keeps it for as long as it is large enough.
class CANTRIX_API RecycledMemory {
public:
    RecycledMemory() = default;
    RecycledMemory(const RecycledMemory&) = delete;
    RecycledMemory& operator=(const RecycledMemory&) = delete;
    ~RecycledMemory()
    {
        if (mBlock)
            Dispose();
    }

    /// A block of at least `inBytes`, in place of the previous one; throws `std::bad_alloc` if there is none.
    /// Its contents are unspecified. Checked builds fill it with NaN, so that a stale read is loud.
    void* Allocate(std::size_t inBytes);

private:
    void Dispose();

    void* mBlock = nullptr;
    std::size_t mCapacity = 0;
};

} // namespace kelocore::utility
