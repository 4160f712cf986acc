#pragma once

#include "AudioRender/Context/LoopWrap.h"

namespace Cx {

/// Some frames of a stretch, counted in time order from its start.
struct FrameSpan {
    unsigned mFirst = 0;
    unsigned mEnd = 0;

    bool IsEmpty() const { return mFirst >= mEnd; }
    unsigned GetCount() const { return IsEmpty() ? 0 : mEnd - mFirst; }
    bool operator==(const FrameSpan&) const = default;
};

/// Which frames of a stretch that leads up to where a clip is heard, in the order of play, the clip is fed to
/// prime its effects. `Preroll`, the lead-in at a jump and the run-ahead all feed these.
///
/// An effect's history counts frames, not times: what it gives at a frame depends on every frame that it was
/// fed before, in order. So from the first frame, in the order of play, whose read lands where the clip is heard,
/// every frame up to the end of the stretch is fed, whatever it reads: past the clip's end, before its start,
/// or where the loop moves it. Each reads what straight play reads there. Only the frames before that first one
/// are left out, and where no frame reads where the clip is heard, none is fed.
///
///     frames, in the order of play   [ . . . . . . . . stretch . . . . . . . . ) heard ...
///     read where the clip is heard     no  no  yes yes no  no  yes yes yes yes
///     fed                                     [ . . . . . . . . . . . . . . . )
///
/// A frame's read is the frame that its time, at the shift that `inWrap` gives it, rounds to: the nearest,
/// halves away from zero, as the wrap's reads round. `inStart`, `inHeard` and the wrap are in one time.
FrameSpan FindFramesToFeed(const LoopWrap& inWrap, TickTime inStart, unsigned inFrames, bool inReverse,
    FrameRate inRate, const PrefetchRange& inHeard);

} // namespace Cx
