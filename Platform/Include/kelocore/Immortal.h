#pragma once

#include <cstddef>
#include <new>

namespace kelocore::utility {

/// Static storage for an object that is never destroyed, because a host's own statics and threads may
/// still use it while the process exits.
template <class T>
class Immortal {
public:
    Immortal()
        : mObject(::new (mStorage) T)
    {
    }
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() const { return *mObject; }
    T* operator->() const { return mObject; }

private:
    alignas(T) std::byte mStorage[sizeof(T)];
    T* mObject;
};

} // namespace kelocore::utility
