#pragma once

#include <Brel/Implements.h>
#include <Cantrix/IAudioTrackRenderableItem.h>

#include <algorithm>

namespace Cx {

/// Where an item lies on a clip track.
class AudioTrackRenderableItemMixin : public Brel::Extends<IAudioTrackRenderableItem> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"baa460d9-3deb-48b9-b716-5b83cae0faf9"};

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
    TickTime mStart;
    TickTime mOrigin;
    TickTime mEnd;
    unsigned mFrameCount = 0;
};

} // namespace Cx
