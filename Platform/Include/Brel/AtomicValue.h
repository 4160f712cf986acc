#pragma once

#include <atomic>
#include <cstdint>

namespace Brel {

/// A number that one thread may write while another reads it, without a lock: a mute switch, a camera.
class AtomicValue {
public:
    explicit AtomicValue(std::int32_t inValue = 0)
        : mValue(inValue)
    {
    }

    std::int32_t Get() const { return mValue.load(); }
    void Set(std::int32_t inValue) { mValue.store(inValue); }

private:
    std::atomic<std::int32_t> mValue;
};

} // namespace Brel
