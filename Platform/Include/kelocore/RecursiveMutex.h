#pragma once

#include <mutex>

namespace kelocore::threads {

/// Mutual exclusion that the owning thread may take again.
class RecursiveMutex {
public:
    void Lock() { mMutex.lock(); }
    void Unlock() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

/// Holds a mutex until the end of the scope.
class ScopedLock {
public:
    explicit ScopedLock(RecursiveMutex& ioMutex)
        : mMutex(ioMutex)
    {
        mMutex.Lock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { mMutex.Unlock(); }

private:
    RecursiveMutex& mMutex;
};

} // namespace kelocore::threads
