#pragma once

#include "AudioRender/Context/LoopWrap.h"
#include "AudioRender/Tracks/TrackItemList.h"

namespace Cx {

/// Where the reads that the loop moves at `inShift` land, with a frame to spare for rounding: ahead, from the loop
/// start on; behind, up to the end of the pass, which holds `inPassLength`. A reach of a pass or more lands
/// anywhere in it.
PrefetchRange FindWhereMovedReadsLand(
    const LoopPoints& inLoop, TickTime inPassLength, TickTime inShift, FrameRate inRate);

/// Where in a pull of a clip track its items are offered to run ahead: within the furthest reach of an item
/// before it in the order of play, and wherever the loop moves what that reach reads. So an item is offered the
/// same frames however the host cuts its pulls, and picks out what it is fed (`FindFramesToFeed`).
///
///     order of play ->          [ . . . . . . . . pull . . . . . . . . )
///     an item                                       [ place . . .
///     offered                          [ . reach . ]
///     moved by the loop                                         [ . . . )   to items near the loop start
///
/// Its cost grows with the items near the pull and those that the moved reads reach, which a search finds.
class RunAheadPlan {
public:
    /// For the pull of its track counted `inPull`, under `inLoop`, which `inUnshifted` wraps at no shift.
    RunAheadPlan(const LoopPoints& inLoop, const LoopWrap& inUnshifted, TickTime inReach, TickTime inStart,
        unsigned inFrames, bool inReverse, FrameRate inRate, std::uint64_t inPull);

    /// Finds the items that the pull offers to run ahead: those whose reads straight play reaches, within a
    /// reach ahead in the order of play, and those that the pull's moved reads land on.
    void FindItems(const TrackItemList& inItems);

    /// Runs each of those items ahead over that part of what it is offered.
    void Run(IPrimingItem::RunAheadPart inPart) const;

private:
    unsigned Before(TickTime inEdge) const;
    bool MovesReadsOnto(const TrackItemList::Item& inItem) const;
    TickTime GetReach() const { return mShift < kTime_Zero ? -mShift : mShift; }
    void Run(const TrackItemList::Item& inItem, IPrimingItem::RunAheadPart inPart) const;

    TickTime mShift;
    LoopWrap mWrap;
    PrefetchRange mMovedTo; ///< where the moved reads land; empty if the pull moves none
    TickTime mPass;         ///< the length of a pass
    TickTime mStart;
    unsigned mFrames;
    bool mReverse;
    FrameRate mRate;
    std::uint64_t mPull;
    std::span<const TrackItemList::Item> mNear;
    std::span<const TrackItemList::Item> mMovedOnto; ///< the items that the moved reads land on
};

/// Announces to the items of a track what their run-ahead over pulls of `inRange` reads, which the share of the
/// range that `TrackItemList::Prefetch` gives them misses: the reach before each item near it, and what the
/// loop moves into the items at its points. Nothing allocates.
void PrefetchRunAhead(const TrackItemList& inItems, const PrefetchRange& inRange, const LoopPoints& inLoop,
    FrameRate inRate, bool inSynchronous);

} // namespace Cx
