#include "AudioRender/Tracks/RunAheadPlan.h"

#include "AudioRender/Context/FramesBefore.h"

#include <algorithm>

namespace Cx {

PrefetchRange FindWhereMovedReadsLand(
    const LoopPoints& inLoop, TickTime inPassLength, TickTime inShift, FrameRate inRate)
{
    const TickTime passEnd = inLoop.mStart + inPassLength;
    const TickTime reach = (inShift < kTime_Zero ? -inShift : inShift).AddFrames(1, inRate);
    if (inShift > kTime_Zero)
        return {inLoop.mStart, std::min(passEnd, inLoop.mStart + reach)};
    return {std::max(inLoop.mStart, passEnd - reach), passEnd};
}

void PrefetchRunAhead(const TrackItemList& inItems, const PrefetchRange& inRange, const LoopPoints& inLoop,
    FrameRate inRate, bool inSynchronous)
{
    const auto announce = [&](const TrackItemList::Item& inItem, TickTime inFrom, TickTime inTo) {
        const TickTime from = std::max(inFrom, inRange.mStart);
        const TickTime to = std::min(inTo, inRange.mEnd);
        if (from < to)
            inItem.mGenerator->Prefetch(PrefetchRange{from, to} - inItem.GetOrigin(), inSynchronous);
    };

    // An item that the range holds a part of has been told already, the wrapped reach included.
    const auto isToldOfItsShare = [&](const TrackItemList::Item& inItem) {
        return !inItem.mPrimer || (inItem.GetStart() < inRange.mEnd && inItem.GetEnd() > inRange.mStart);
    };

    // Either way, straight play runs an item ahead over its reach next to it.
    const TickTime maxReach = inItems.GetMaxReach();
    for (const TrackItemList::Item& item :
        inItems.GetItemsIn(inRange.mStart - maxReach, inRange.mEnd + maxReach)) {
        const TickTime start = item.GetStart();
        const TickTime end = item.GetEnd();
        if (!isToldOfItsShare(item)) {
            announce(item, start - item.mReach, start);
            announce(item, end, end + item.mReach);
        }
    }

    // Ahead, the last frames of a pass read the items at the loop start; behind, its first frames read those at
    // the end of the pass.
    const std::int64_t passFrames = CountFramesOfPass(inLoop, inRate);
    if (passFrames == 0)
        return;
    const TickTime pass = TickTime::FromFrames(passFrames, inRate);
    const TickTime passEnd = inLoop.mStart + pass;
    for (const TickTime shift : {maxReach, -maxReach}) {
        const PrefetchRange reached = FindWhereMovedReadsLand(inLoop, pass, shift, inRate);
        for (const TrackItemList::Item& item : inItems.GetItemsIn(reached.mStart, reached.mEnd)) {
            if (isToldOfItsShare(item))
                continue;
            const TickTime reach = item.mReach.AddFrames(1, inRate);
            if (shift > kTime_Zero)
                announce(item, passEnd - reach, passEnd);
            else
                announce(item, inLoop.mStart, inLoop.mStart + reach);
        }
    }
}

RunAheadPlan::RunAheadPlan(const LoopPoints& inLoop, const LoopWrap& inUnshifted, TickTime inReach,
    TickTime inStart, unsigned inFrames, bool inReverse, FrameRate inRate, std::uint64_t inPull)
    : mShift(OffsetInPlayOrder(inReach, inReverse))
    , mWrap(inUnshifted.WithShift(mShift))
    , mStart(inStart)
    , mFrames(inFrames)
    , mReverse(inReverse)
    , mRate(inRate)
    , mPull(inPull)
{
    if (mWrap.MovesAnyOf(mStart, mFrames)) {
        mPass = inUnshifted.GetPassLength();
        mMovedTo = FindWhereMovedReadsLand(inLoop, mPass, mShift, inRate);
    }
}

void RunAheadPlan::FindItems(const TrackItemList& inItems)
{
    const TickTime end = mStart.AddFrames(mFrames, mRate);
    mNear = mReverse ? inItems.GetItemsIn(mStart - GetReach(), end)
                     : inItems.GetItemsIn(mStart, end + GetReach());
    if (mMovedTo.mStart < mMovedTo.mEnd)
        mMovedOnto = inItems.GetItemsIn(mMovedTo.mStart, mMovedTo.mEnd);
}

void RunAheadPlan::Run(IPrimingItem::RunAheadPart inPart) const
{
    // In reverse too the items run in the order of play, latest first: a clip that a fade plays next to its own
    // place, and that both offer frames, is so fed them one after another.
    const auto inOrderOfPlay = [&](std::span<const TrackItemList::Item> inSpan, const auto& inRun) {
        if (mReverse)
            std::ranges::for_each(inSpan.rbegin(), inSpan.rend(), inRun);
        else
            std::ranges::for_each(inSpan, inRun);
    };
    inOrderOfPlay(mNear, [&](const TrackItemList::Item& inItem) { Run(inItem, inPart); });
    inOrderOfPlay(mMovedOnto, [&](const TrackItemList::Item& inItem) {
        if ((mNear.empty() || &inItem < &mNear.front() || &inItem > &mNear.back()) && MovesReadsOnto(inItem))
            Run(inItem, inPart);
    });
}

/// Whether the loop has moved the reads of a frame of the pass, up to the pull's last in the order of play, onto
/// the item, to within a frame. Then it runs ahead from there to the end of the pass, and goes on into the next.
/// An item is so first offered the pull in which its own reads reach it, and not all that the loop enters at once.
bool RunAheadPlan::MovesReadsOnto(const TrackItemList::Item& inItem) const
{
    if (!inItem.mPrimer || inItem.mReach >= mPass)
        return inItem.mPrimer != nullptr;
    // A frame whose read is moved by a pass reads the reach less a pass from it ahead, or behind in reverse.
    if (!mReverse)
        return inItem.GetStart() + (mPass - inItem.mReach) < mStart.AddFrames(mFrames + 1, mRate);
    return inItem.GetEnd() - (mPass - inItem.mReach) > mStart.AddFrames(-1, mRate);
}

unsigned RunAheadPlan::Before(TickTime inEdge) const
{
    return CountFramesBefore(inEdge, mStart, mFrames, mRate);
}

/// Runs an item ahead over what it is offered of the pull.
void RunAheadPlan::Run(const TrackItemList::Item& inItem, IPrimingItem::RunAheadPart inPart) const
{
    // An item that is heard over the whole pull has nothing to run ahead in it.
    if (!inItem.mPrimer
        || (inItem.GetStart() <= mStart && inItem.GetEnd() >= mStart.AddFrames(mFrames, mRate)))
        return;
    const bool movesAny = mMovedTo.mStart < mMovedTo.mEnd;
    const TickTime edge = mReverse ? inItem.GetEnd() : inItem.GetStart();
    const unsigned windowFirst = Before(mReverse ? edge : edge - GetReach());
    const unsigned windowEnd = Before(mReverse ? edge + GetReach() : edge);
    if (windowFirst >= windowEnd && !movesAny)
        return;
    const auto isOffered = [&](unsigned inFrame) {
        return (inFrame >= windowFirst && inFrame < windowEnd)
            || mWrap.GetShiftAt(mStart.AddFrames(inFrame, mRate)) != mShift;
    };
    const auto run = [&](unsigned inRunFirst, unsigned inRunEnd) {
        if (inRunFirst < inRunEnd)
            inItem.mPrimer->RunAhead(
                {mStart - inItem.GetOrigin(), mFrames, mReverse, mPull}, inRunFirst, inRunEnd, inPart);
    };

    // Between the wrap's cuts and the window's edges, frames are all offered or all not; offered runs join up.
    unsigned runFirst = mReverse ? mFrames : 0;
    if (!mReverse) {
        for (unsigned first = 0, end; first < mFrames; first = end) {
            end = mWrap.GetNextCut(mStart, first, mFrames);
            for (const unsigned windowEdge : {windowFirst, windowEnd})
                end = windowEdge > first && windowEdge < end ? windowEdge : end;
            if (!isOffered(first)) {
                run(runFirst, first);
                runFirst = end;
            }
        }
        return run(runFirst, mFrames);
    }
    for (unsigned end = mFrames, first; end > 0; end = first) {
        first = mWrap.GetPreviousCut(mStart, end, mFrames);
        for (const unsigned windowEdge : {windowFirst, windowEnd})
            first = windowEdge > first && windowEdge < end ? windowEdge : first;
        if (!isOffered(first)) {
            run(end, runFirst);
            runFirst = first;
        }
    }
    run(0, runFirst);
}

} // namespace Cx
