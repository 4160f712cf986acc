#pragma once

#include "SampleBuffers/BufferOperations.h"

#include <Cantrix/Prefetcher.h>

#include <algorithm>

namespace Cx {

/// Effects delay in the order of play. So an offset that makes up for them reads ahead in a forward pull, and
/// behind in a reverse one.
inline TickTime OffsetInPlayOrder(TickTime inOffset, bool inReverse)
{
    return inReverse ? -inOffset : inOffset;
}

/// What pulls of a range read with an offset, in either direction.
inline PrefetchRange ReachOfOffset(const PrefetchRange& inRange, TickTime inOffset)
{
    const TickTime reach = std::max(inOffset, -inOffset);
    return {inRange.mStart - reach, inRange.mEnd + reach};
}

/// How many frames one pass of the host's loop holds: those whose times, from `mLoopStart` on, lie before
/// `mLoopEnd`. The host restarts each pass at `mLoopStart`, so the pass after one ends at `mLoopStart` plus so
/// many frames begins at `mLoopStart` again. 0 for a loop that is not active or is empty.
std::int64_t CountFramesOfPass(const Prefetcher& inLoop, FrameRate inRate);

/// Where a pull that reads at a shift from its own time reads while the host loops.
///
/// A frame whose own time lies inside the loop, and whose shifted time does not, is read one loop length back
/// inside; no other frame moves. This holds frame by frame, so the sound depends neither on where the host
/// cuts its blocks nor on the loop's direction. A shift ahead moves the frames just before the loop end, and
/// one behind those just after its start:
///
///     own time    ...  [ loop start . . . . . . . . . . . . . . . . loop end )  ...
///     shift > 0                                  [ read at shift - length    )
///     shift < 0        [ read at shift + length  )
///
/// A pull that spans an edge of the moved stretch is cut there, and its parts are rendered in turn.
class LoopWrap {
public:
    /// Moves nothing: the shift alone.
    explicit LoopWrap(TickTime inShift)
        : mShift(inShift)
    {
    }

    /// The host's loop, if it is active.
    LoopWrap(const Prefetcher& inLoop, TickTime inShift);

    /// The shift of the frame at `inTime`, with its move if it has one.
    TickTime GetShiftAt(TickTime inTime) const
    {
        return inTime >= mFrom && inTime < mTo ? mShift + mMove : mShift;
    }

    /// In a pull of `inFrames` from `inStart`, the first frame after `inFrame` whose shift differs from that of
    /// the frame before it; `inFrames` if there is none.
    unsigned GetNextCut(TickTime inStart, unsigned inFrame, unsigned inFrames, FrameRate inRate) const;

    /// The last such frame before `inEnd`, or 0.
    unsigned GetPreviousCut(TickTime inStart, unsigned inEnd, unsigned inFrames, FrameRate inRate) const;

private:
    TickTime mShift;
    TickTime mFrom; ///< the moved stretch in own time, from here up to `mTo`; none if they are equal
    TickTime mTo;
    TickTime mMove;
};

/// Renders a pull of `ioBuffer` from `inStart` in parts, cut wherever one of `inWraps` changes its shift, and
/// in the order of play. `inRender` gets the own time at which a part starts, and the part of the buffer.
template <class Wraps, class Render>
void RenderInParts(TickTime inStart, AudioBuffer& ioBuffer, bool inReverse, FrameRate inRate, Wraps&& inWraps,
    Render inRender)
{
    const unsigned frames = ioBuffer.GetBufferSize();
    if (frames == 0)
        return inRender(inStart, ioBuffer);
    const auto renderPart = [&](unsigned inFirst, unsigned inEnd) {
        if (inEnd - inFirst == frames)
            return inRender(inStart, ioBuffer);
        // In reverse the buffer starts with the latest frame.
        const unsigned offset = inReverse ? frames - inEnd : inFirst;
        WithStretch(ioBuffer, ioBuffer.GetNumChannels(), offset, inEnd - inFirst,
            [&](AudioBuffer& ioPart) { inRender(inStart.AddFrames(inFirst, inRate), ioPart); });
    };

    if (!inReverse) {
        for (unsigned first = 0, end; first < frames; first = end) {
            end = frames;
            for (const LoopWrap& wrap : inWraps)
                end = std::min(end, wrap.GetNextCut(inStart, first, frames, inRate));
            renderPart(first, end);
        }
        return;
    }
    for (unsigned end = frames, first; end > 0; end = first) {
        first = 0;
        for (const LoopWrap& wrap : inWraps)
            first = std::max(first, wrap.GetPreviousCut(inStart, end, frames, inRate));
        renderPart(first, end);
    }
}

} // namespace Cx
