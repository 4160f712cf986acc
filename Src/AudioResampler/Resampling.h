#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <algorithm>
#include <limits>
#include <type_traits>

/// The small things that all resamplers share.
namespace Cx::Resampling {

/// Input frames per output frame. Unset and zero rates make it zero, infinite or not a number.
inline double GetRatio(FrameRate inInputRate, FrameRate inOutputRate)
{
    return GetFramesPerSecond(inInputRate) / GetFramesPerSecond(inOutputRate);
}

/// The channels of `inNumChannels` that a resampler works on: as many as a buffer can have. More are the
/// contract report that a buffer makes, so the width is checked once, before any table is sized by it.
inline unsigned CheckChannelCount(unsigned inNumChannels)
{
    // Only a buffer may ask, so the resamplers ask as one.
    struct Width : AudioBuffer {
        using AudioBuffer::CheckChannelCount;
    };
    return Width::CheckChannelCount(inNumChannels);
}

/// Rounds down to the nearest count there is; 0 for what is not a number.
inline unsigned ToFrameCount(double inFrames)
{
    constexpr double kMost = std::numeric_limits<unsigned>::max();
    return inFrames > 0.0 ? static_cast<unsigned>(std::min(inFrames, kMost)) : 0;
}

/// The arguments of one `Process`, cut down to the channels and frames that the buffers really have.
struct Block {
    Block(unsigned inNumChannels, const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames,
        unsigned inOutputFrames)
        : mInput(inInput.GetFloatBuffers())
        , mOutput(outOutput.GetFloatBuffers())
        , mNumChannels(std::min({inNumChannels, inInput.GetNumChannels(), outOutput.GetNumChannels()}))
        , mInputFrames(std::min(inInputFrames, inInput.GetAllocatedSize()))
        , mOutputFrames(std::min(inOutputFrames, outOutput.GetAllocatedSize()))
    {
    }

    const float* const* mInput;
    float* const* mOutput;
    unsigned mNumChannels;
    unsigned mInputFrames;
    unsigned mOutputFrames;
};

/// Calls `inWork(first, count)` for each pair of channels and for an odd last one, with the count as a
/// compile-time constant. A pair shares the work on positions and weights, and still fits the registers.
template <class Work>
void ForEachChannelPair(unsigned inNumChannels, Work inWork)
{
    for (unsigned channel = 0; channel + 1 < inNumChannels; channel += 2)
        inWork(channel, std::integral_constant<unsigned, 2>());
    if (inNumChannels % 2 != 0)
        inWork(inNumChannels - 1, std::integral_constant<unsigned, 1>());
}

} // namespace Cx::Resampling
