#pragma once

#include <Cantrix/Types.h>

#include <algorithm>

namespace Cx {

/// How many frames of a pull of `inFrames` from `inStart` begin before `inEdge`.
inline unsigned CountFramesBefore(TickTime inEdge, TickTime inStart, unsigned inFrames, FrameRate inRate)
{
    const std::int64_t ticks = (inEdge - inStart).GetTicks();
    const std::int64_t length = inRate.GetTicksPerFrame();
    if (ticks <= 0 || length <= 0)
        return 0;
    return static_cast<unsigned>(std::min<std::int64_t>(ticks / length + (ticks % length != 0), inFrames));
}

} // namespace Cx
