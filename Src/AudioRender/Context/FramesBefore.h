#pragma once

#include <Cantrix/Types.h>

namespace Cx {

/// A count of ticks in frames, rounded up. The rate must be set.
inline std::int64_t CountFramesIn(std::int64_t inTicks, FrameRate inRate)
{
    const std::int64_t length = inRate.GetTicksPerFrame();
    return inTicks / length + (inTicks % length != 0);
}

/// How many frames of a pull of `inFrames` from `inStart` begin before `inEdge`. A frame counts if its time
/// lies before the edge, so an edge between two frames counts the earlier one.
inline unsigned CountFramesBefore(TickTime inEdge, TickTime inStart, unsigned inFrames, FrameRate inRate)
{
    const TickTime distance = inEdge - inStart;
    if (distance <= kTime_Zero || inRate.GetTicksPerFrame() <= 0)
        return 0;
    // Most edges lie beyond the pull, and need no division.
    if (distance > TickTime::FromFrames(std::int64_t{inFrames} - 1, inRate))
        return inFrames;
    return static_cast<unsigned>(CountFramesIn(distance.GetTicks(), inRate));
}

/// The earliest time that reads frame `inFrame`: a time reads the frame nearest to it, halves away from zero. Half
/// a frame before a frame so belongs to it if the frame is positive, and to the one before if not.
inline TickTime GetEdgeOfFrame(std::int64_t inFrame, FrameRate inRate)
{
    const std::int64_t length = inRate.GetTicksPerFrame();
    const TickTime time = TickTime::FromFrames(inFrame, inRate) - TickTime(length / 2);
    return inFrame <= 0 && length % 2 == 0 ? time + TickTime(1) : time;
}

} // namespace Cx
