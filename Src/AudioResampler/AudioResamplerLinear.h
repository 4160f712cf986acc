/*
 * Supplies interpolation between two frames to a shared resampling base, whose Resample does the
 * work of Process.
 */
#pragma once

#include "AudioResampler/InterpolatingResampler.h"

namespace Cx {

/// A straight line between two frames.
class AudioResamplerLinear final : public InterpolatingResampler<AudioResamplerLinear, 2> {
public:
    static constexpr int kFallbackFrame = -2;

    static float Interpolate(const float* inTaps, double inFraction)
    {
        // Taps 2 and 4 at fraction 0.25 give 2 + 2 * 0.25 = 2.5.
        return static_cast<float>(inTaps[0] + (inTaps[1] - inTaps[0]) * inFraction);
    }

    void Process(const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames,
        unsigned inOutputFrames) override
    {
        Resample(inInput, outOutput, inInputFrames, inOutputFrames);
    }
};

} // namespace Cx
