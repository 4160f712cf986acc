/*
 * Snaps the start, end and origin of an item to the frame grid before the frame count is derived
 * from them, so the count matches the stored times. `Placed` runs last and so sees finished
 * values.
 */
#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"

#include <algorithm>
#include <limits>

namespace Cx {

void AudioTrackRenderableItemMixin::SetTimes(
    const TickTime& inStart, const TickTime& inEnd, const TickTime& inOrigin, const FrameRate& inFrameRate)
{
    mStart = inStart.AlignToFrame(inFrameRate);
    mEnd = inEnd.AlignToFrame(inFrameRate);
    mOrigin = inOrigin.AlignToFrame(inFrameRate);

    // Read as unsigned, a negative length does not fit either.
    const auto frames = static_cast<std::uint64_t>((mEnd - mStart).ToFrame64(inFrameRate));
    mFrameCount
        = static_cast<unsigned>(std::min<std::uint64_t>(frames, std::numeric_limits<unsigned>::max()));
    Placed();
}

// Takes times that are aligned already, and does not call `Placed`.
void AudioTrackRenderableItemMixin::CopyTimes(const AudioTrackRenderableItemMixin& inOther)
{
    mStart = inOther.mStart;
    mOrigin = inOther.mOrigin;
    mEnd = inOther.mEnd;
    mFrameCount = inOther.mFrameCount;
}

// Belongs after `SetTimes`, which would overwrite the raised count.
void AudioTrackRenderableItemMixin::MakeFrameCountNonZero()
{
    mFrameCount = std::max(mFrameCount, 1u);
}

} // namespace Cx
