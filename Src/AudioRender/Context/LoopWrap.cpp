#include "AudioRender/Context/LoopWrap.h"

#include "AudioRender/Context/FramesBefore.h"

namespace Cx {

std::int64_t CountFramesOfPass(const LoopPoints& inLoop, FrameRate inRate)
{
    const std::int64_t ticks = (inLoop.mEnd - inLoop.mStart).GetTicks();
    if (!inLoop.mActive || ticks <= 0 || inRate.GetTicksPerFrame() <= 0)
        return 0;
    return CountFramesIn(ticks, inRate);
}

std::optional<PrefetchRange> ReachOfWrap(
    const Prefetcher& inLoop, const PrefetchRange& inRange, TickTime inOffset, FrameRate inRate)
{
    const TickTime pass = TickTime::FromFrames(CountFramesOfPass(inLoop, inRate), inRate);
    const TickTime distance = std::max(inOffset, -inOffset);
    // Where an offset of a pass or more wraps, its reach holds the whole pass. A shorter one wraps by one pass.
    if (pass == kTime_Zero || distance == kTime_Zero || distance >= pass)
        return std::nullopt;
    const PrefetchRange reach = ReachOfOffset(inRange, inOffset);

    // Read ahead, the frames of the pass read past it, the last of them up to its end, which lies after the loop
    // end if that is off the frame grid; read behind, frames from the loop start on read before it. Where both
    // wrap, the reach holds the whole pass again.
    const TickTime passEnd = inLoop.mLoopStart + pass;
    const PrefetchRange past{
        std::max(inRange.mStart + distance, passEnd), std::min(inRange.mEnd, passEnd) + distance};
    if (past.mStart < past.mEnd && past.mStart - pass < reach.mStart)
        return PrefetchRange{past.mStart - pass, std::min(past.mEnd - pass, reach.mStart)};
    const PrefetchRange before{std::max(inRange.mStart, inLoop.mLoopStart) - distance,
        std::min(inRange.mEnd - distance, inLoop.mLoopStart)};
    if (before.mStart < before.mEnd && before.mEnd + pass > reach.mEnd)
        return PrefetchRange{std::max(before.mStart + pass, reach.mEnd), before.mEnd + pass};
    return std::nullopt;
}

LoopWrap::LoopWrap(const LoopPoints& inLoop, TickTime inShift, FrameRate inRate)
    : mShift(inShift)
    , mRate(inRate)
    , mPassStart(inLoop.mStart)
    , mLoopEnd(inLoop.mEnd)
    , mLoopFrames(inShift == kTime_Zero || !inLoop.mActive ? 0 : CountFramesOfPass(inLoop, inRate))
    , mFramesOfPass(mLoopFrames)
{
    if (mLoopFrames != 0) {
        mFirstFrame = inLoop.mStart.ToFrame64(inRate);
        mPassStart = GetEdgeOfFrame(mFirstFrame, inRate);
        mNextPassStart = GetEdgeOfFrame(mFirstFrame + mLoopFrames, inRate);
        mPassLength = TickTime::FromFrames(mLoopFrames, inRate);
        mLongestOnePassShift = mLoopFrames > 1 ? TickTime::FromFrames(mLoopFrames - 1, inRate) : TickTime(-1);
        FindMovedTimes();
    }
}

LoopWrap::LoopWrap(const LoopPoints& inLoop, FrameRate inRate)
    : LoopWrap(inLoop, TickTime(1), inRate)
{
    mShift = kTime_Zero;
    mFramesOfPass = 0;
}

auto LoopWrap::FindMovedFrames(TickTime inStart, unsigned inFrames) const -> MovedFrames
{
    return {CountFramesBefore(mMovedFrom, inStart, inFrames, mRate),
        CountFramesBefore(mMovedTo, inStart, inFrames, mRate)};
}

std::int64_t LoopWrap::CountPassesAt(TickTime inTime) const
{
    // Frame P lies within half a frame of the loop start. So most frames are told without a division.
    const TickTime time = inTime + mShift;
    if (mShift > kTime_Zero) {
        if (mFramesOfPass == 0 || inTime >= mLoopEnd || time < mPassStart.AddFrames(mFramesOfPass - 1, mRate))
            return 0;
        const std::int64_t read = time.ToFrame64(mRate);
        return read >= mFirstFrame + mFramesOfPass ? (mFirstFrame - read) / mFramesOfPass : 0;
    }
    if (mFramesOfPass == 0 || inTime < mPassStart || time >= mPassStart.AddFrames(1, mRate))
        return 0;
    const std::int64_t read = time.ToFrame64(mRate);
    return read < mFirstFrame ? (mFirstFrame - read + mFramesOfPass - 1) / mFramesOfPass : 0;
}

bool LoopWrap::MovesAnyOf(TickTime inStart, unsigned inFrames) const
{
    if (mFramesOfPass == 0 || MovesNoFrameOf(inStart, 0, inFrames))
        return false;
    if (mShift > kTime_Zero) {
        const unsigned before = CountFramesBefore(mLoopEnd, inStart, inFrames, mRate);
        return before > 0 && CountPassesAt(inStart.AddFrames(before - 1, mRate)) != 0;
    }
    const unsigned before = CountFramesBefore(mPassStart, inStart, inFrames, mRate);
    return before < inFrames && CountPassesAt(inStart.AddFrames(before, mRate)) != 0;
}

TickTime LoopWrap::GetEdgeOfRead(std::int64_t inFrame) const
{
    return GetEdgeOfFrame(inFrame, mRate) - mShift;
}

unsigned LoopWrap::FindNextCut(TickTime inStart, unsigned inFrame, unsigned inFrames) const
{
    if (inFrame >= inFrames)
        return inFrames;
    if (mMovesOnePass) {
        const auto [first, end] = FindMovedFrames(inStart, inFrames);
        if (first >= end)
            return inFrames;
        return first > inFrame ? first : end > inFrame ? end : inFrames;
    }
    const TickTime time = inStart.AddFrames(inFrame, mRate);
    if (mShift > kTime_Zero && time >= mLoopEnd)
        return inFrames;
    const std::int64_t passes = CountPassesAt(time);
    if (mShift > kTime_Zero) {
        // Moved one pass further where the read reaches the next pass, and not at all from the loop end on.
        const unsigned further = CountFramesBefore(
            GetEdgeOfRead(mFirstFrame + (1 - passes) * mFramesOfPass), inStart, inFrames, mRate);
        const unsigned end = CountFramesBefore(mLoopEnd, inStart, inFrames, mRate);
        return further < end ? further : passes != 0 ? end : inFrames;
    }
    if (time < mPassStart) {
        const unsigned start = CountFramesBefore(mPassStart, inStart, inFrames, mRate);
        return start < inFrames && CountPassesAt(inStart.AddFrames(start, mRate)) != 0 ? start : inFrames;
    }
    // Moved one pass less where the read reaches the pass that comes next.
    return passes == 0 ? inFrames
                       : CountFramesBefore(GetEdgeOfRead(mFirstFrame - (passes - 1) * mFramesOfPass), inStart,
                           inFrames, mRate);
}

unsigned LoopWrap::FindPreviousCut(TickTime inStart, unsigned inEnd, unsigned inFrames) const
{
    if (inEnd == 0)
        return 0;
    if (mMovesOnePass) {
        const auto [first, end] = FindMovedFrames(inStart, inFrames);
        if (first >= end)
            return 0;
        return end < inEnd ? end : first < inEnd ? first : 0;
    }
    const TickTime time = inStart.AddFrames(inEnd - 1, mRate);
    const std::int64_t passes = CountPassesAt(time);
    // Where the frame before `inEnd` came to read the pass that it reads.
    const unsigned reached
        = CountFramesBefore(GetEdgeOfRead(mFirstFrame - passes * mFramesOfPass), inStart, inFrames, mRate);
    if (mShift > kTime_Zero) {
        if (time < mLoopEnd)
            return passes != 0 ? reached : 0;
        const unsigned end = CountFramesBefore(mLoopEnd, inStart, inFrames, mRate);
        return end > 0 && CountPassesAt(inStart.AddFrames(end - 1, mRate)) != 0 ? end : 0;
    }
    if (time < mPassStart)
        return 0;
    const unsigned start = CountFramesBefore(mPassStart, inStart, inFrames, mRate);
    return reached > start ? reached : passes != 0 ? start : 0;
}

bool ReadAlike(const LoopWrap& inOneWrap, TickTime inOne, const LoopWrap& inOtherWrap, TickTime inOther,
    unsigned inFrames, FrameRate inRate)
{
    const auto readOf = [&](const LoopWrap& inWrap, TickTime inStart, unsigned inFrame) {
        const TickTime time = inStart.AddFrames(inFrame, inRate);
        return (time + inWrap.GetShiftAt(time)).ToFrame64(inRate);
    };
    // Between the cuts of both, each read is one frame on from the last, but where a time passes zero.
    for (unsigned first = 0, end; first < inFrames; first = end) {
        end = std::min(
            inOneWrap.GetNextCut(inOne, first, inFrames), inOtherWrap.GetNextCut(inOther, first, inFrames));
        for (const unsigned frame : {first, end - 1}) {
            if (readOf(inOneWrap, inOne, frame) != readOf(inOtherWrap, inOther, frame))
                return false;
        }
    }
    return true;
}

} // namespace Cx
