#pragma once

#include <Cantrix/Types.h>

#include <cstdint>
#include <vector>

namespace Cx {

/// A span of time that will be rendered soon.
struct PrefetchRange {
    TickTime mStart;
    TickTime mEnd;

    PrefetchRange operator+(TickTime inShift) const { return {mStart + inShift, mEnd + inShift}; }
    PrefetchRange operator-(TickTime inShift) const { return *this + -inShift; }
    bool operator==(const PrefetchRange&) const = default;
};

/// What the host tells a graph about playback: which spans to read ahead, and where it loops.
///
/// The host owns the record and keeps it alive for as long as the render context. A pull reads it and, for
/// its own duration, clears `mPending`, so the host changes it only between pulls.
struct Prefetcher {
    static constexpr std::uint8_t kLoopForwards = 1;

    /// While this is set, every pull starts by prefetching `mRanges`. It is the host that clears it.
    bool mPending = false;
    std::vector<PrefetchRange> mRanges;

    /// The host wraps the times that it pulls: each pass restarts at `mLoopStart` and plays the frames from there
    /// whose times lie before `mLoopEnd`, so it holds the loop's length in frames, rounded up. A frame then hears
    /// what the host plays at its offset after it. Where an offset makes a frame read outside the frames of a
    /// pass, the engine moves that read by as many whole passes as bring it inside: ahead, for frames before
    /// `mLoopEnd`, the lead-in to the loop included; behind, for frames from `mLoopStart` on. A time reads the
    /// frame nearest to it, halves away from zero, and that frame decides. No other frame moves, so the wrap does not
    /// hear where the host cuts its blocks, except by a varispeed clip under a wrapped offset: it takes a move of its
    /// reads of 16 source frames or less for no seek and plays on, and the drift becomes a seek at a later pull,
    /// which depends on the cut. A `Prefetch` whose reach crosses a loop point announces the wrapped range too, and a
    /// track's announces what its clips read when it runs them ahead over the range.
    TickTime mLoopStart;
    TickTime mLoopEnd;
    bool mLoopActive = false;

    /// Not read: frame by frame, the wrap is the same whichever way the loop plays.
    std::uint8_t mLoopDirection = kLoopForwards; ///< any other value is backwards
};

} // namespace Cx
