#pragma once

#include <Cantrix/Prefetcher.h>
#include <Cantrix/Types.h>

namespace Cx {

/// What a clip track asks of an item whose effects are made up for by an offset. Its effects delay what they
/// hear, so that a frame is heard only once they have been fed the frames before it: the item primes where play
/// enters it or jumps, and the track runs it ahead over the frames before its place whose reads lie inside it.
class IPrimingItem : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"18d2f2e9-db1b-42c3-9458-22842e737d94"};

    /// How far its reads reach, in the order of play, beyond the frames that it is pulled for: the offset that
    /// it primes. Zero for an item that primes nothing.
    virtual TickTime GetReach() = 0;

    /// A pull of a clip track, in the item's own time, as the track offers it to run ahead.
    struct OfferedPull {
        TickTime mStart;
        unsigned mFrames = 0;
        bool mReverse = false;
        std::uint64_t mNumber = 0; ///< the track counts its pulls from 1
    };

    /// Which frames of a pull an item runs ahead over: those before the first where it is heard in the order of
    /// play, or those after the last. Where it is not heard at all, all are after.
    enum class RunAheadPart { kBeforeHeard, kAfterHeard };

    /// Runs the item ahead over those of the frames [`inFirst`, `inEnd`) of `inPull` where it is not heard, and
    /// discards what they give (see `FindFramesToFeed` for which of them it is fed). A frame that it has been fed
    /// already, by `Preroll` or earlier in the same pull, is not fed again. Real-time safe.
    virtual void RunAhead(const OfferedPull& inPull, unsigned inFirst, unsigned inEnd, RunAheadPart inPart)
        = 0;

    /// Tells the item that a fade plays it too, over `inHeard` in its own time, so that it runs ahead around that,
    /// and no longer over `inNoLonger`, which the fade told before the host placed it anew; or, with nothing in
    /// `inHeard`, that another item reads it. The fade or the item plays the item's time t at the track's time
    /// t + `inOrigin`.
    virtual void HearAlsoOver(
        const PrefetchRange& inHeard, TickTime inOrigin, const PrefetchRange& inNoLonger)
        = 0;
};

} // namespace Cx
