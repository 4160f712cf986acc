#pragma once

#include "AudioRender/Context/LoopWrap.h"

#include <cstdint>
#include <optional>

namespace Cx {

/// What a clip that primes remembers of the frames that it was fed last: the run of them that it was fed one after
/// another since it last jumped, in the order of play, and the loop that they were read under. From that it tells
/// whether a pull continues the last, so that its effects hear the pull in step with no lead-in, and what of a
/// stretch it has been fed already. Times are those of the loop; an edge of a run in reverse is its later end.
class LastPull {
public:
    /// What fed a run's last frames: `Preroll`, a pull in which the clip is heard, a lead-in before one, or a
    /// pull of the clip's track that ran it ahead, by the track's count, from 1.
    static constexpr std::uint64_t kPreroll = 0;
    static constexpr std::uint64_t kHeard = UINT64_MAX;
    static constexpr std::uint64_t kLeadIn = UINT64_MAX - 1;

    LastPull() = default;

    /// For a clip that reads at `inOffset` from its frames.
    LastPull(TickTime inOffset, FrameRate inRate);

    /// The frames that the offset reaches over, as many as a lead-in of `Preroll` renders at most: so a reach and
    /// a block still fit in a count of frames.
    static unsigned CountReachFrames(TickTime inOffset, FrameRate inRate);

    /// Whether a pull whose first frame in the order of play starts at `inFirst` continues the last: whether the
    /// frames that straight play under `inLoop` feeds just before it, over the clip's reach, read what the last
    /// frames fed read. Those frames lie right before `inFirst`, or where a pass starts, at the end of the pass
    /// before it.
    bool Continues(TickTime inFirst, bool inReverse, const LoopPoints& inLoop) const;

    /// Whether such a pull starts right where the last frames fed end, the same way and under the same loop, as
    /// nearly every pull in playback does. It then continues the last.
    bool GoesStraightOn(TickTime inFirst, bool inReverse, const LoopPoints& inLoop) const
    {
        return mRun && mRun->mNext == inFirst && mRun->mReverse == inReverse
            && mRun->mLoop.MovesAlike(inLoop);
    }

    /// Where `GoesStraightOn` held: the clip has been fed on from there to `inNext`, by `inBy`, as `Fed` records.
    void FedOnTo(TickTime inNext, std::uint64_t inBy)
    {
        mRun->mNext = inNext;
        mRun->mLastBy = inBy;
    }

    /// Whether the clip was heard at the end of the run: the frames after it lead nowhere until the first whose
    /// read lands where it is heard again.
    bool EndsWhereHeard() const { return mRun && mRun->mLastBy == kHeard; }

    /// If the run overlaps the stretch from `inFirst` to `inEnd` in the order of play, where it ends: the stretch
    /// has been fed up to there, and what it holds before the run read nowhere that the clip is heard. Only what
    /// `Preroll` fed ahead of play, or what was fed earlier in the pull `inPull`, counts: a run that an earlier
    /// pull fed lies in the past, in an earlier pass of a loop or before a seek back.
    std::optional<TickTime> FindFedUpTo(TickTime inFirst, TickTime inEnd, bool inReverse,
        const LoopPoints& inLoop, std::uint64_t inPull) const;

    /// The clip has been fed the frames from `inFirst` to `inNext`, in the order of play, under `inLoop`, by
    /// `inBy`. They join the run if they start where it ends.
    void Fed(TickTime inFirst, TickTime inNext, bool inReverse, const LoopPoints& inLoop, std::uint64_t inBy);

private:
    struct Run {
        TickTime mFirst;
        TickTime mNext;
        bool mReverse = false;
        LoopPoints mLoop;
        std::uint64_t mLastBy = kHeard;
    };

    /// Whether the reach before `inEdge` in the order of play reads under `inLoop` what it read before `mNext`.
    bool ReadsAsFed(TickTime inEdge, bool inReverse, const LoopPoints& inLoop) const;

    TickTime mOffset;
    FrameRate mRate;
    unsigned mReach = 0; ///< in frames
    std::optional<Run> mRun;
};

} // namespace Cx
