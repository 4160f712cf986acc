#pragma once

#include "AudioResampler/Resampling.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Cx {

/// The last frames of a resampler's earlier input, which the first outputs of a block still reach back to.
///
///     silence | -kFrames ... -2 -1 | 0 1 2 ... the block's input | silence
template <int kFrames>
class InputHistory {
public:
    void Init(unsigned inNumChannels) { mChannels.assign(inNumChannels, {}); }
    void Clear() { std::ranges::fill(mChannels, Frames{}); }

    unsigned GetNumChannels() const { return static_cast<unsigned>(mChannels.size()); }

    /// `kCount` frames of one channel from `inFirst` on, which may lie anywhere in the picture above.
    template <int kCount>
    std::array<float, kCount> Gather(
        const Resampling::Block& inBlock, unsigned inChannel, std::int64_t inFirst) const
    {
        std::array<float, kCount> samples{};
        for (int i = 0; i < kCount; ++i) {
            const std::int64_t frame = inFirst + i;
            if (frame >= 0 && frame < inBlock.mInputFrames)
                samples[i] = inBlock.mInput[inChannel][frame];
            else if (frame < 0 && frame >= -kFrames)
                samples[i] = mChannels[inChannel][kFrames + frame];
        }
        return samples;
    }

    /// Moves on to the end of the block's input, however short that is.
    void Append(const Resampling::Block& inBlock)
    {
        const std::int64_t oldest = std::int64_t{inBlock.mInputFrames} - kFrames;
        for (unsigned channel = 0; channel < inBlock.mNumChannels; ++channel)
            mChannels[channel] = Gather<kFrames>(inBlock, channel, oldest);
    }

private:
    using Frames = std::array<float, kFrames>;

    std::vector<Frames> mChannels;
};

} // namespace Cx
