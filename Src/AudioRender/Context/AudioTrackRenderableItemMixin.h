#pragma once

#include <Brel/Implements.h>
#include <Cantrix/IAudioTrackRenderableItem.h>

namespace Cx {

/// Where an item lies on a clip track.
class AudioTrackRenderableItemMixin : public Brel::Extends<IAudioTrackRenderableItem> {
public:
    void SetTimes(const TickTime& inStart, const TickTime& inEnd, const TickTime& inOrigin,
        const FrameRate& inFrameRate) final;
    TickTime GetStart() final { return mStart; }
    TickTime GetEnd() final { return mEnd; }
    TickTime GetOrigin() final { return mOrigin; }
    unsigned GetFrameCount() final { return mFrameCount; }

protected:
    void CopyTimes(const AudioTrackRenderableItemMixin& inOther);
    void MakeFrameCountNonZero();

private:
    TickTime mStart;
    TickTime mOrigin;
    TickTime mEnd;
    unsigned mFrameCount = 0;
};

} // namespace Cx
