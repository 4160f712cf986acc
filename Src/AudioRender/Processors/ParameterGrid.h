#pragma once

#include <Cantrix/Types.h>

#include <algorithm>

namespace Cx {

/// The intervals in which a track or an item steps its automation. They run on from one block to the next:
///
///     blocks     |-------512-------|-------512-------|
///     intervals  |------480------|-32|----448-----|-64-|
class ParameterGrid {
public:
    ParameterGrid() = default;
    explicit ParameterGrid(unsigned inInterval)
        : mInterval(inInterval)
    {
    }

    /// In frames. With 0 there is no grid, and blocks are never cut.
    unsigned GetInterval() const { return mInterval; }

    /// The frames of the current interval that are done.
    unsigned GetPhase() const { return mParameterPhase; }

    void Restart() { mParameterPhase = 0; }

    /// Takes the next run: the rest of the interval, or `inAvailable` frames if that is less.
    unsigned TakeRun(unsigned inAvailable)
    {
        const unsigned frames = std::min(mInterval - mParameterPhase, inAvailable);
        mParameterPhase = (mParameterPhase + frames) % mInterval;
        return frames;
    }

private:
    unsigned mInterval = 0;
    unsigned mParameterPhase = 0;
};

/// The time at which parameters are evaluated, as it moves through one block.
struct ParameterClock {
    TickTime mTime;
    FrameRate mRate;
    bool mRunsBackwards = false;

    /// The clock of a block from `inStart` on. In reverse it starts at the late end, less the grid's phase.
    static ParameterClock ForBlock(
        TickTime inStart, unsigned inFrames, FrameRate inRate, bool inReverse, const ParameterGrid& inGrid)
    {
        const std::int64_t lead = std::int64_t{inFrames} - inGrid.GetPhase();
        return {inReverse ? inStart.AddFrames(lead, inRate) : inStart, inRate, inReverse};
    }

    void Advance(std::int64_t inFrames)
    {
        mTime = mTime.AddFrames(mRunsBackwards ? -inFrames : inFrames, mRate);
    }
};

} // namespace Cx
