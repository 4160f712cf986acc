#pragma once

#include <kelocore/Export.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kelocore::threads {

/// Holds threads back while it is closed, and lets all of them through while it is open.
class CANTRIX_API Gate {
public:
    static constexpr std::int32_t kForever = -1;

    /// A new gate is closed.
    Gate() = default;

    /// Every thread that is waiting passes, even if the gate closes again before it has woken.
    void Open();
    void Close();

    /// True if the gate is open, or opens within the time-out. A negative time-out never runs out.
    bool PassThrough(std::int32_t inMilliseconds);

private:
    std::mutex mMutex;
    std::condition_variable mOpened;
    bool mIsOpen = false;
    std::uint64_t mTimesOpened = 0;
};

} // namespace kelocore::threads
