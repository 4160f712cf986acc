#pragma once

#include <Brel/Exception.h>
#include <kelocore/Export.h>

#include <cstddef>

namespace Brel {

/// Memory for objects, from the library's heap.
struct CANTRIX_API Allocator {
    /// Null if there is no memory.
    static void* Allocate(std::size_t inBytes) noexcept;
    static void Dispose(void* inBlock, std::size_t inBytes) noexcept;
};

/// Routes `new` and `delete` of a class to `Allocator`. Without memory, `new` throws
/// `NullInterfaceException`.
template <class Self>
class Allocated {
public:
    static void* operator new(std::size_t inBytes)
    {
        void* block = Allocator::Allocate(inBytes);
        if (!block)
            ThrowNullInterface();
        return block;
    }

    static void operator delete(void* inBlock, std::size_t inBytes) { Allocator::Dispose(inBlock, inBytes); }
};

} // namespace Brel
