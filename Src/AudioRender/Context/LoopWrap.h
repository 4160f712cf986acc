#pragma once

#include "SampleBuffers/BufferOperations.h"

#include <Cantrix/Prefetcher.h>

#include <algorithm>
#include <optional>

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

/// The host's loop, as a pull reads it. The way it plays is not among them: frame by frame, the wrap is the same
/// whichever way the loop plays.
struct LoopPoints {
    LoopPoints() = default;
    LoopPoints(const Prefetcher& inLoop) // NOLINT(google-explicit-constructor): a record is its loop points
        : mStart(inLoop.mLoopStart)
        , mEnd(inLoop.mLoopEnd)
        , mActive(inLoop.mLoopActive)
    {
    }
    LoopPoints(TickTime inStart, TickTime inEnd, bool inActive)
        : mStart(inStart)
        , mEnd(inEnd)
        , mActive(inActive)
    {
    }

    bool operator==(const LoopPoints&) const = default;

    /// Whether the two move the same reads: a loop that is off moves none, wherever its points lie.
    bool MovesAlike(const LoopPoints& inOther) const
    {
        return mActive == inOther.mActive && (!mActive || (mStart == inOther.mStart && mEnd == inOther.mEnd));
    }

    TickTime mStart;
    TickTime mEnd;
    bool mActive = false;
};

/// How many frames one pass of the host's loop holds: those whose times, from `mLoopStart` on, lie before
/// `mLoopEnd`. The host restarts each pass at `mLoopStart`, so the pass after one ends at `mLoopStart` plus so
/// many frames begins at `mLoopStart` again. 0 for a loop that is not active or is empty.
std::int64_t CountFramesOfPass(const LoopPoints& inLoop, FrameRate inRate);

/// What reads of `inRange` at `inOffset` reach once the host's loop wraps them, in either direction, and that
/// `ReachOfOffset` misses; none unless that reach crosses a loop point. Where an offset of a pass or more
/// wraps, that reach holds the whole pass already.
std::optional<PrefetchRange> ReachOfWrap(
    const Prefetcher& inLoop, const PrefetchRange& inRange, TickTime inOffset, FrameRate inRate);

/// Where a pull that reads at a shift from its own time reads while the host loops.
///
/// The host plays the N frames of a pass (`CountFramesOfPass`) from `mLoopStart` on, and then the same frames
/// again. A source reads the frame nearest to the time that it is given, halves away from zero, so a pass
/// reads the frames from P, the one nearest to `mLoopStart`, up to P + N. A frame whose shifted time reads a
/// frame outside those is moved by as many whole passes of N frames as bring what it reads inside, so that it
/// reads what the host plays at its shift after it, as if the passes followed one another in straight play.
/// A shift ahead moves frames before `mLoopEnd`, the lead-in to the loop included; one behind moves frames from
/// `mLoopStart` on, and any time that rounds to P, such as one that a track's offset puts a fraction of a frame
/// before it. No other frame moves, so the sound depends neither on where the host cuts its blocks nor on
/// the loop's direction. In own time, with a shift of s frames:
///
///     own time        ...  [ loop start . . . . . . . . . . . . . . . . loop end )  ...
///     0 < s < N                                           [ - 1 pass            )
///     N < s < 2N          [ - 1 pass                     )[ - 2 passes          )
///     -N < s < 0               [ + 1 pass   )
///     -2N < s < -N             [ + 2 passes )[ + 1 pass                              )
///
/// What moves is decided by the frame read, not by its time. A shifted time 0.3 frames before that of frame
/// P + N lies inside the loop, but reads P + N, which the pass does not hold: unmoved, it would play the frame
/// after the loop, a click; moved, it reads P. With loop points off the frame grid, the host plays times
/// between frames, and P + N is where the next pass reads again: the move is N frames, not the loop's length.
///
///     frame times      P - 1      P          P + 1      ...    P + N - 1   P + N
///                        |        |          |                  |           |
///     loop                     [ start                                end )
///     played                   ^ reads P  ^ reads P + 1    ...  ^ reads P + N - 1
///
/// A pull that spans an edge of a moved stretch is cut there, and its parts are rendered in turn; a short loop
/// cuts a pull into many parts.
class LoopWrap {
public:
    /// Moves nothing: the shift alone.
    explicit LoopWrap(TickTime inShift)
        : mShift(inShift)
    {
    }

    /// The host's loop, if it is active, at the rate of the pull.
    LoopWrap(const LoopPoints& inLoop, TickTime inShift, FrameRate inRate);

    /// The loop at no shift, to be given shifts by `WithShift`.
    LoopWrap(const LoopPoints& inLoop, FrameRate inRate);

    /// The same loop at another shift, with no need to work out its frames again.
    LoopWrap WithShift(TickTime inShift) const
    {
        LoopWrap wrap = *this;
        wrap.mShift = inShift;
        wrap.mFramesOfPass = inShift == kTime_Zero ? 0 : mLoopFrames;
        wrap.FindMovedTimes();
        return wrap;
    }

    /// Whether no frame is moved, as away from the loop or without a shift: then the shift is all there is.
    bool MovesNothing() const { return mFramesOfPass == 0; }

    /// The time of the N frames of a pass; zero if the loop is off.
    TickTime GetPassLength() const { return mPassLength; }

    /// The shift of the frame at `inTime`, with its move if it has one.
    TickTime GetShiftAt(TickTime inTime) const
    {
        if (MovesNothing() || !IsInMovedTimes(inTime)) [[likely]]
            return mShift;
        if (mMovesOnePass)
            return mOnePassShift;
        return mShift + TickTime::FromFrames(CountPassesAt(inTime) * mFramesOfPass, mRate);
    }

    /// In a pull of `inFrames` from `inStart`, the first frame after `inFrame` whose shift differs from that of
    /// the frame before it; `inFrames` if there is none.
    unsigned GetNextCut(TickTime inStart, unsigned inFrame, unsigned inFrames) const
    {
        if (MovesNothing() || MovesNoFrameOf(inStart, inFrame, inFrames)) [[likely]]
            return inFrames;
        return FindNextCut(inStart, inFrame, inFrames);
    }

    /// The last such frame before `inEnd`, or 0.
    unsigned GetPreviousCut(TickTime inStart, unsigned inEnd, unsigned inFrames) const
    {
        if (MovesNothing() || MovesNoFrameOf(inStart, 0, inEnd)) [[likely]]
            return 0;
        return FindPreviousCut(inStart, inEnd, inFrames);
    }

    /// Whether any frame of a pull of `inFrames` from `inStart` is moved. Reads grow with the time, so the last
    /// frame before the loop end tells for a shift ahead, and the first from the loop start on for one behind.
    bool MovesAnyOf(TickTime inStart, unsigned inFrames) const;

private:
    /// Whether `inTime` lies where frames are moved, which is near a loop point.
    bool IsInMovedTimes(TickTime inTime) const { return mMovedFrom <= inTime && inTime < mMovedTo; }

    /// Whether all frames from `inFirst` up to `inEnd` of a pull from `inStart` lie on one side of the times
    /// where frames are moved: then none is, and none is cut from the next.
    bool MovesNoFrameOf(TickTime inStart, unsigned inFirst, unsigned inEnd) const
    {
        return inFirst >= inEnd || inStart.AddFrames(std::int64_t{inEnd} - 1, mRate) < mMovedFrom
            || inStart.AddFrames(inFirst, mRate) >= mMovedTo;
    }

    /// Sets the times where frames are moved, for the shift.
    void FindMovedTimes()
    {
        // A shift ahead moves the frames before the loop end whose reads reach the next pass; one behind, the
        // frames from the pass start on whose reads lie before it. Within the timeline a frame is moved if and
        // only if its time lies between the two.
        if (mShift > kTime_Zero) {
            mMovedFrom = mNextPassStart - mShift;
            mMovedTo = mLoopEnd;
        } else {
            mMovedFrom = mPassStart;
            mMovedTo = mPassStart - mShift;
        }
        // The reads of a shift short of a pass by a frame or more never reach a pass beyond the next, nor one
        // before the last: the loop start lies within half a frame of P, and the loop end within a frame of P + N.
        mMovesOnePass = std::max(mShift, -mShift) <= mLongestOnePassShift;
        mOnePassShift = mShift > kTime_Zero ? mShift - mPassLength : mShift + mPassLength;
    }

    /// Where a shift of less than a pass cuts: at the edges of the moved times, if any frame lies between them.
    struct MovedFrames {
        unsigned mFirst, mEnd;
    };
    MovedFrames FindMovedFrames(TickTime inStart, unsigned inFrames) const;

    unsigned FindNextCut(TickTime inStart, unsigned inFrame, unsigned inFrames) const;
    unsigned FindPreviousCut(TickTime inStart, unsigned inEnd, unsigned inFrames) const;

    /// By how many passes the frame at `inTime` is moved, later in time if positive.
    std::int64_t CountPassesAt(TickTime inTime) const;

    /// From this own time on, a frame reads frame `inFrame` or a later one.
    TickTime GetEdgeOfRead(std::int64_t inFrame) const;

    TickTime mShift;
    FrameRate mRate;
    TickTime mPassStart; ///< the earliest time that reads frame P: a frame from there on is in the pass
    TickTime mLoopEnd;
    std::int64_t mFirstFrame = 0;   ///< P, the first frame that a pass reads
    std::int64_t mLoopFrames = 0;   ///< N, whatever the shift; 0 if the loop is off
    std::int64_t mFramesOfPass = 0; ///< N; 0 if nothing moves
    TickTime mNextPassStart;        ///< the earliest time that reads frame P + N
    TickTime mPassLength;           ///< of N frames
    TickTime mLongestOnePassShift;  ///< that moves each frame by one pass at most; negative if none does
    TickTime mMovedFrom;            ///< no frame before this time is moved
    TickTime mMovedTo;              ///< nor any from this one on
    bool mMovesOnePass = false;     ///< whether each frame in between is moved by one pass exactly
    TickTime mOnePassShift;         ///< the shift of those frames, if it is
};

/// The host's loop as a pull last saw it, at no shift: the loop seldom changes, so its frames are worked out
/// again only when it does.
class UnshiftedWrap {
public:
    const LoopWrap& Get(const LoopPoints& inLoop, FrameRate inRate)
    {
        if (!mSeen || !(mSeen->mLoop == inLoop))
            mSeen.emplace(inLoop, LoopWrap(inLoop, inRate));
        return mSeen->mWrap;
    }

    LoopWrap WithShift(const LoopPoints& inLoop, TickTime inShift, FrameRate inRate)
    {
        return Get(inLoop, inRate).WithShift(inShift);
    }

private:
    struct Seen {
        LoopPoints mLoop;
        LoopWrap mWrap;
    };
    std::optional<Seen> mSeen;
};

/// Whether the `inFrames` from `inOne` under `inOneWrap` read, frame by frame, the same frames as those from
/// `inOther` under `inOtherWrap`.
bool ReadAlike(const LoopWrap& inOneWrap, TickTime inOne, const LoopWrap& inOtherWrap, TickTime inOther,
    unsigned inFrames, FrameRate inRate);

/// Renders a pull of `ioBuffer` from `inStart` in parts, cut wherever one of `inWraps` changes its shift, and
/// in the order of play. `inRender` gets the own time at which a part starts, and the part of the buffer.
template <class Wraps, class Render>
void RenderInParts(TickTime inStart, AudioBuffer& ioBuffer, bool inReverse, FrameRate inRate, Wraps&& inWraps,
    Render inRender)
{
    const unsigned frames = ioBuffer.GetBufferSize();
    if (frames == 0
        || std::ranges::all_of(inWraps, [](const LoopWrap& inWrap) { return inWrap.MovesNothing(); }))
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
                end = std::min(end, wrap.GetNextCut(inStart, first, frames));
            renderPart(first, end);
        }
        return;
    }
    for (unsigned end = frames, first; end > 0; end = first) {
        first = 0;
        for (const LoopWrap& wrap : inWraps)
            first = std::max(first, wrap.GetPreviousCut(inStart, end, frames));
        renderPart(first, end);
    }
}

} // namespace Cx
