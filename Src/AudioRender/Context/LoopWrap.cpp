#include "AudioRender/Context/LoopWrap.h"

namespace Cx {

namespace {

/// How many frames of a pull lie before `inEdge`.
unsigned CountFramesBefore(TickTime inEdge, TickTime inStart, unsigned inFrames, FrameRate inRate)
{
    const std::int64_t ticks = (inEdge - inStart).GetTicks();
    const std::int64_t length = inRate.GetTicksPerFrame();
    if (ticks <= 0 || length <= 0)
        return 0;
    const std::int64_t frames = ticks / length + (ticks % length != 0);
    return static_cast<unsigned>(std::min<std::int64_t>(frames, inFrames));
}

} // namespace

std::int64_t CountFramesOfPass(const Prefetcher& inLoop, FrameRate inRate)
{
    const std::int64_t ticks = (inLoop.mLoopEnd - inLoop.mLoopStart).GetTicks();
    const std::int64_t length = inRate.GetTicksPerFrame();
    if (!inLoop.mLoopActive || ticks <= 0 || length <= 0)
        return 0;
    return ticks / length + (ticks % length != 0);
}

LoopWrap::LoopWrap(const Prefetcher& inLoop, TickTime inShift)
    : mShift(inShift)
{
    if (!inLoop.mLoopActive || inLoop.mLoopEnd <= inLoop.mLoopStart || inShift == kTime_Zero)
        return;
    const TickTime length = inLoop.mLoopEnd - inLoop.mLoopStart;
    if (inShift > kTime_Zero) {
        mFrom = std::max(inLoop.mLoopStart, inLoop.mLoopEnd - inShift);
        mTo = inLoop.mLoopEnd;
        mMove = -length;
    } else {
        mFrom = inLoop.mLoopStart;
        mTo = std::min(inLoop.mLoopEnd, inLoop.mLoopStart - inShift);
        mMove = length;
    }
}

unsigned LoopWrap::GetNextCut(TickTime inStart, unsigned inFrame, unsigned inFrames, FrameRate inRate) const
{
    unsigned cut = inFrames;
    if (mFrom < mTo) {
        for (const TickTime edge : {mFrom, mTo}) {
            if (const unsigned frame = CountFramesBefore(edge, inStart, inFrames, inRate); frame > inFrame)
                cut = std::min(cut, frame);
        }
    }
    return cut;
}

unsigned LoopWrap::GetPreviousCut(TickTime inStart, unsigned inEnd, unsigned inFrames, FrameRate inRate) const
{
    unsigned cut = 0;
    if (mFrom < mTo) {
        for (const TickTime edge : {mFrom, mTo}) {
            if (const unsigned frame = CountFramesBefore(edge, inStart, inFrames, inRate); frame < inEnd)
                cut = std::max(cut, frame);
        }
    }
    return cut;
}

} // namespace Cx
