#pragma once

#include "Prefetch/PrefetchRequest.h"

#include <Cantrix/AudioPrefetch.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace Cx::AudioPrefetch {

inline constexpr unsigned kPrefetchRingSize = kMaxWaitingRequests + 1;

/// Requests in order of arrival, for any number of wait-free producers and one consumer at a time.
///
/// Each request gets a position, counted from 0 and never reused, and lies in slot position % size:
///
///          read position                        write position
///                v                                    v
///     ... free | ready | being written | ready | ready | free ...
///
/// Invariants (every atomic operation is sequentially consistent):
/// 1. A producer reserves room before it takes a position, and the consumer gives room back only after it
///    has emptied a slot, in order. So write - read <= `kMaxWaitingRequests`, and the slot of a new position
///    is always free.
/// 2. A slot belongs to its producer until `mReady` is set, and to the consumer until room is given back.
/// 3. Between taking a position and setting `mReady` a producer runs no host code and cannot fail.
class PrefetchRing {
public:
    using Position = std::uint64_t;

    /// Takes the request over, or leaves it alone and returns false if the ring is full.
    bool TryPush(PrefetchRequest& ioRequest)
    {
        if (mReserved++ >= kMaxWaitingRequests) {
            --mReserved;
            return false;
        }
        Slot& slot = mSlots[mWritePosition++ % kPrefetchRingSize];
        slot.mRequest = std::move(ioRequest);
        slot.mReady = true;
        return true;
    }

    /// The request at the read position, unless there is none or it is still being written.
    std::optional<PrefetchRequest> TryPop()
    {
        Slot& slot = mSlots[GetReadIndex()];
        if (!slot.mReady)
            return std::nullopt;
        PrefetchRequest request = std::move(slot.mRequest);
        slot.mReady = false;
        ++mReadPosition;
        --mReserved;
        return request;
    }

    Position GetWritePosition() const { return mWritePosition; }
    Position GetReadPosition() const { return mReadPosition; }
    unsigned GetReadIndex() const { return mReadPosition % kPrefetchRingSize; }

private:
    struct Slot {
        PrefetchRequest mRequest;
        std::atomic<bool> mReady{false};
    };

    std::atomic<unsigned> mReserved{0};
    std::atomic<Position> mWritePosition{0};
    std::atomic<Position> mReadPosition{0};
    std::array<Slot, kPrefetchRingSize> mSlots;
};

} // namespace Cx::AudioPrefetch
