#pragma once

#include <Brel/Implements.h>
#include <Cantrix/IAudioTrackRenderableItem.h>

#include <algorithm>

namespace Cx {

/// Where an item of the engine lies on a clip track. A track reads it at each pull, straight from the item.
class ItemPlace {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"3420e431-d35c-4bdf-85df-c5fdfae970fc"};

    TickTime GetStart() const { return mStart; }
    TickTime GetEnd() const { return mEnd; }
    TickTime GetOrigin() const { return mOrigin; }

protected:
    TickTime mStart;
    TickTime mOrigin;
    TickTime mEnd;
};

/// Where an item lies on a clip track.
class AudioTrackRenderableItemMixin : public Brel::Extends<IAudioTrackRenderableItem, ItemPlace> {
public:
    void SetTimes(const TickTime& inStart, const TickTime& inEnd, const TickTime& inOrigin,
        const FrameRate& inFrameRate) final;
    TickTime GetStart() final { return mStart; }
    TickTime GetEnd() final { return mEnd; }
    TickTime GetOrigin() final { return mOrigin; }
    unsigned GetFrameCount() final { return mFrameCount; }

    /// Where an item that the track plays from `inStartTime` on is first heard, in its own time: at that
    /// time, or at its own start if that is later.
    TickTime GetFirstHeard(TickTime inStartTime) const { return std::max(inStartTime, mStart) - mOrigin; }

protected:
    /// Called when the host has set the times.
    virtual void Placed() {}

    void CopyTimes(const AudioTrackRenderableItemMixin& inOther);
    void MakeFrameCountNonZero();

private:
    unsigned mFrameCount = 0;
};

} // namespace Cx
