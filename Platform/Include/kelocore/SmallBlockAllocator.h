#pragma once

#include <kelocore/Export.h>

#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace kelocore::utility {

/// Memory for containers. It always comes from the library's heap, so either side of the library's
/// boundary may grow or destroy a container that the other made.
struct CANTRIX_API SmallBlockAllocator {
    /// Throws `std::bad_alloc` if there is no memory.
    static void* Allocate(std::size_t inBytes);
    static void Dispose(void* inBlock, std::size_t inBytes) noexcept;

    template <class T>
    struct Adapter {
        using value_type = T;

        Adapter() = default;
        template <class U>
        Adapter(const Adapter<U>&)
        {
        }

        T* allocate(std::size_t inCount) { return static_cast<T*>(Allocate(inCount * sizeof(T))); }
        void deallocate(T* inBlock, std::size_t inCount) noexcept { Dispose(inBlock, inCount * sizeof(T)); }
        bool operator==(const Adapter&) const = default;
    };

    template <class T>
    using vector = std::vector<T, Adapter<T>>;
    template <class Key>
    using set = std::set<Key, std::less<Key>, Adapter<Key>>;
    template <class Key, class Value>
    using map = std::map<Key, Value, std::less<Key>, Adapter<std::pair<const Key, Value>>>;
};

} // namespace kelocore::utility
