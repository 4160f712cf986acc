#pragma once

#include <Brel/Allocator.h>
#include <Vq/Keyframe.h>

#include <algorithm>
#include <array>

namespace Vq {

/// The keyframes around the time last evaluated. The engine keeps one for each use of a parameter; the
/// host's parameter object fills and reads it, to spare itself a search in every block.
class CANTRIX_SHARED_TYPE KeyframeCacheBase {
public:
    virtual ~KeyframeCacheBase() = default;

    /// Whether `inTime` lies from the first entry to the last one in use.
    virtual bool Contains(const kelomediatypes::TickTime& inTime) const = 0;

    /// Puts `inCount` entries (1 to 5) in use, with times that run backwards, so that it contains no time.
    virtual void Reset(std::uint32_t inCount) = 0;
};

template <class KeyframeType>
class CANTRIX_SHARED_TYPE KeyframeCache
    : public Brel::Allocated<KeyframeCache<KeyframeType>>
    , public KeyframeCacheBase {
public:
    static constexpr std::uint32_t kCapacity = 5;

    KeyframeCache() { KeyframeCache::Reset(3); }

    bool Contains(const kelomediatypes::TickTime& inTime) const override
    {
        return mEntries[0].GetTime() <= inTime && inTime <= mEntries[mCount - 1].GetTime();
    }

    void Reset(std::uint32_t inCount) override
    {
        SetCount(inCount);
        const std::uint32_t middle = mCount / 2;
        for (std::uint32_t i = 0; i < mCount; ++i) {
            mEntries[i] = KeyframeType();
            if (i != middle)
                mEntries[i].SetTime(i < middle ? kelomediatypes::kTime_Max : kelomediatypes::kTime_Min);
        }
    }

    std::uint32_t GetCount() const { return mCount; }
    void SetCount(std::uint32_t inCount) { mCount = std::clamp(inCount, std::uint32_t{1}, kCapacity); }

    KeyframeType& operator[](std::uint32_t inIndex) { return mEntries[inIndex]; }
    const KeyframeType& operator[](std::uint32_t inIndex) const { return mEntries[inIndex]; }

private:
    std::array<KeyframeType, kCapacity> mEntries;
    std::uint32_t mCount = 0;
};

} // namespace Vq
