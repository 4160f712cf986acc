#pragma once

#include "AudioResampler/Resampling.h"
#include "AudioResampler/SincTable.h"

#include <cstdint>

namespace Cx {

/// Runs a `SincTable` along a stream: input is written in, and outputs are read as they become ready.
/// Recent input lies unbroken in a window, which slides when more is written.
///
///     [ . . done . . | . . ready . . | . . lag . . | . . free . . ]
///                    ^ the next output's first tap
///
/// The lag is longer than the taps, so an output is ready once its first tap lies before it.
class SincFilter {
public:
    SincFilter(double inRatio, unsigned inNumChannels, bool inHighQuality);

    /// Outputs trail the input by this many frames, a power of two. Input is asked for in multiples of it.
    int GetHalfBlock() const { return mHalfBlock; }

    /// Bounds on the outputs that `inInputFrames` more will make ready, once the stream is under way.
    struct Yield {
        std::int64_t mLeast;
        std::int64_t mMost;
    };
    Yield GetYield(std::int64_t inInputFrames) const;

    /// Takes as much of the block's input from `inStart` on as there is room for, and returns that count.
    unsigned Write(const Resampling::Block& inBlock, unsigned inStart);

    /// Puts the ready outputs into the frames from `inStart` up to at most `inEnd`, and returns their count.
    unsigned Read(float* const* outChannels, unsigned inNumChannels, unsigned inStart, unsigned inEnd);

private:
    struct Cursor {
        int mFirstTap = 0;   ///< a frame of the window
        float mPhase = 0.0f; ///< a row of the table, and the way to the next
    };

    template <unsigned kChannels, bool kBlendsRows>
    unsigned ReadChannels(Cursor& ioCursor, float* const* outChannels, unsigned inFirstChannel,
        unsigned inStart, unsigned inEnd) const;

    const SincTable mTable;
    const int mHalfBlock;
    const int mLag;
    AudioBuffer mWindow;
    int mFilled;
    Cursor mCursor;
};

} // namespace Cx
