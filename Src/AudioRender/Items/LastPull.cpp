/*
 * Keeps a single run of fed frames and compares new pulls with it. `Fed` extends or replaces the
 * run after frames were rendered; the queries come before the next rendering and leave the run
 * unchanged. With no run yet, nothing continues and nothing counts as fed.
 */
#include "AudioRender/Items/LastPull.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Cx {

LastPull::LastPull(TickTime inOffset, FrameRate inRate)
    : mOffset(inOffset)
    , mRate(inRate)
    , mReach(CountReachFrames(inOffset, inRate))
{
}

unsigned LastPull::CountReachFrames(TickTime inOffset, FrameRate inRate)
{
    return static_cast<unsigned>(std::min<std::int64_t>(std::abs(inOffset.ToFrame64(inRate)), INT32_MAX));
}

bool LastPull::Continues(TickTime inFirst, bool inReverse, const LoopPoints& inLoop) const
{
    if (!mRun || mRun->mReverse != inReverse)
        return false;
    // A pass starts at the loop start, or in reverse at the end of its last frame, and follows the last pass.
    const std::int64_t passFrames = CountFramesOfPass(inLoop, mRate);
    const TickTime passStart = inReverse ? inLoop.mStart.AddFrames(passFrames, mRate) : inLoop.mStart;
    const bool startsPass = passFrames != 0 && inFirst.ToFrame64(mRate) == passStart.ToFrame64(mRate);
    // For a loop over frames 100 to 200, a forward pull at 100 is also tried at 200, where the
    // pass before it ended. In reverse, a pull at 200 is tried at 100.
    const TickTime afterPass = inFirst.AddFrames(inReverse ? -passFrames : passFrames, mRate);
    // Where the run ends right before, or a pass later, under the same loop, no read needs comparing.
    if (inLoop.MovesAlike(mRun->mLoop)
        && (inFirst == mRun->mNext || (startsPass && afterPass == mRun->mNext)))
        return true;
    // After a jump or a changed loop the reads may still match, so they are compared before a
    // lead-in is called for.
    return ReadsAsFed(inFirst, inReverse, inLoop) || (startsPass && ReadsAsFed(afterPass, inReverse, inLoop));
}

bool LastPull::ReadsAsFed(TickTime inEdge, bool inReverse, const LoopPoints& inLoop) const
{
    if (inEdge == mRun->mNext && inLoop.MovesAlike(mRun->mLoop))
        return true;
    const TickTime shift = OffsetInPlayOrder(mOffset, inReverse);
    // The compared window starts at its earliest frame. With a reach of 480 and an edge at 1000 it
    // covers 520 to 999 forwards, and 1000 to 1479 in reverse.
    const auto reachBefore
        = [&](TickTime inEnd) { return inReverse ? inEnd : inEnd.AddFrames(-std::int64_t{mReach}, mRate); };
    return ReadAlike(LoopWrap(inLoop, shift, mRate), reachBefore(inEdge), LoopWrap(mRun->mLoop, shift, mRate),
        reachBefore(mRun->mNext), mReach, mRate);
}

std::optional<TickTime> LastPull::FindFedUpTo(
    TickTime inFirst, TickTime inEnd, bool inReverse, const LoopPoints& inLoop, std::uint64_t inPull) const
{
    if (!mRun || mRun->mReverse != inReverse || !mRun->mLoop.MovesAlike(inLoop)
        || (mRun->mLastBy != kPreroll && (mRun->mLastBy != inPull || inPull >= kLeadIn)))
        return std::nullopt;
    // Merely touching is no overlap. A forward run from 100 to 200 and a stretch from 150 to 300
    // give 200; the result may also lie beyond the stretch's end.
    const bool overlaps = inReverse ? inFirst > mRun->mNext && inEnd < mRun->mFirst
                                    : inFirst < mRun->mNext && inEnd > mRun->mFirst;
    return overlaps ? std::optional(mRun->mNext) : std::nullopt;
}

void LastPull::Fed(
    TickTime inFirst, TickTime inNext, bool inReverse, const LoopPoints& inLoop, std::uint64_t inBy)
{
    if (mRun && mRun->mNext == inFirst && mRun->mReverse == inReverse && mRun->mLoop.MovesAlike(inLoop))
        mRun->mNext = inNext;
    else
        mRun = Run{inFirst, inNext, inReverse, inLoop};
    // Set for a joined run too, so the latest feeder stands for all of it: a `Preroll` run that a
    // heard pull extends no longer counts as `Preroll`.
    mRun->mLastBy = inBy;
}

} // namespace Cx
