#pragma once

#include "AudioResampler/InterpolatingResampler.h"

namespace Cx {

/// A curve through four frames, with weights looked up for 1024 positions between the middle two.
class AudioResamplerCubic final : public InterpolatingResampler<AudioResamplerCubic, 4> {
public:
    static constexpr int kFallbackFrame = 0;

    static float Interpolate(const float* inTaps, double inFraction);

    void Process(const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames,
        unsigned inOutputFrames) override;
};

} // namespace Cx
