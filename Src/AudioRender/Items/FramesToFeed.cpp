/*
 * Finds where priming starts by walking a stretch piece by piece in the order of play, up to the
 * first piece with a read inside the heard range. From that frame on, all the rest of the stretch
 * is returned, across later cuts too.
 */
#include "AudioRender/Items/FramesToFeed.h"

#include "AudioRender/Context/FramesBefore.h"

#include <algorithm>

namespace Cx {

FrameSpan FindFramesToFeed(const LoopWrap& inWrap, TickTime inStart, unsigned inFrames, bool inReverse,
    FrameRate inRate, const PrefetchRange& inHeard)
{
    const std::int64_t firstHeard = inHeard.mStart.ToFrame64(inRate);
    const std::int64_t endHeard = inHeard.mEnd.ToFrame64(inRate);
    if (firstHeard >= endHeard)
        return {};

    // Within a piece between the wrap's cuts the shift holds, and reads grow with the time.
    const auto readingHeard = [&](unsigned inFirst, unsigned inEnd) {
        const TickTime shift = inWrap.GetShiftAt(inStart.AddFrames(inFirst, inRate));
        const auto before = [&](std::int64_t inRead) {
            // Turns a read back into a frame index. With a shift of -100 frames, a stretch from
            // frame 50 and hearing from frame 0, the edge lies at 100, so index 50 is the first to
            // read there.
            return CountFramesBefore(GetEdgeOfFrame(inRead, inRate) - shift, inStart, inFrames, inRate);
        };
        return FrameSpan{std::max(inFirst, before(firstHeard)), std::min(inEnd, before(endHeard))};
    };

    if (!inReverse) {
        for (unsigned first = 0, end; first < inFrames; first = end) {
            end = inWrap.GetNextCut(inStart, first, inFrames);
            if (const FrameSpan reading = readingHeard(first, end); !reading.IsEmpty())
                return {reading.mFirst, inFrames};
        }
        return {};
    }
    for (unsigned end = inFrames, first; end > 0; end = first) {
        first = inWrap.GetPreviousCut(inStart, end, inFrames);
        // Play runs down from the end, so the latest reading frame comes first and all frames
        // below it follow.
        if (const FrameSpan reading = readingHeard(first, end); !reading.IsEmpty())
            return {0, reading.mEnd};
    }
    return {};
}

} // namespace Cx
