#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <algorithm>
#include <ranges>
#include <span>

namespace Cx {

/// A part of a block that a group renders in parts: where a track's own read jumps at a loop point. Every
/// track of the group has rendered its whole block into its cache before a later track adds it, so a bus
/// that is cut adds the same part of each cache and send.
///
///     block, in the buffer's order   [ . . . . . . . . . . . . . . . . . . . . . ]
///     a bus's part                             ^ mOffset [ . . part . . ]
struct BlockPart {
    unsigned mOffset = 0;     ///< the frame of the block's buffer at which the part starts
    bool mStartsBlock = true; ///< whether it is the first part in the order of play
};

/// What a bus asks of its inlet when its group cuts its block: the sum of the inputs over one part.
class IBlockPartInput : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"6b0c5f0e-3d57-4f3c-9a51-58d0f2c7a1e4"};

    /// As `GetAudio`, over the part `inPart` of the block.
    virtual void GetPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse, BlockPart inPart)
        = 0;
};

/// The steps of a block are the frames, counted in time order from its start, at which every track of a group
/// steps its automation as if a pull started there: wherever the read of any of its tracks jumps at a loop
/// point. Automation steps on its grid from where each pull starts; so the steps keep a track that is cut at
/// fewer places stepping where it did when every track was cut at each of them.
///
/// Calls `inStep(start, frames)` for each stretch between `inSteps` of the `inFrames` from frame `inFirst` on,
/// in the order of play. `inStart` is the time of frame `inFirst`.
template <class Step>
void ForEachStep(std::span<const unsigned> inSteps, unsigned inFirst, TickTime inStart, unsigned inFrames,
    bool inReverse, FrameRate inRate, Step inStep)
{
    const auto begin = std::ranges::upper_bound(inSteps, inFirst);
    const auto inside
        = std::ranges::subrange(begin, std::lower_bound(begin, inSteps.end(), inFirst + inFrames));
    const auto stretch
        = [&](unsigned inFrom, unsigned inTo) { inStep(inStart.AddFrames(inFrom, inRate), inTo - inFrom); };
    if (!inReverse) {
        unsigned from = 0;
        for (const unsigned step : inside) {
            stretch(from, step - inFirst);
            from = step - inFirst;
        }
        return stretch(from, inFrames);
    }
    unsigned to = inFrames;
    for (const unsigned step : inside | std::views::reverse) {
        stretch(step - inFirst, to);
        to = step - inFirst;
    }
    stretch(0, to);
}

} // namespace Cx
