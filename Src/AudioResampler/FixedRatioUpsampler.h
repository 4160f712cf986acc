#pragma once

#include "AudioResampler/InputHistory.h"

#include <Brel/Implements.h>
#include <Cantrix/IAudioResamplerSpecialized.h>

#include <span>

namespace Cx {

/// Raises a rate by a small whole ratio, so that outputs fall at only two or three places between input
/// frames and each place has a constant set of weights.
class FixedRatioUpsampler : public Brel::Implements<FixedRatioUpsampler, IAudioResamplerSpecialized> {
public:
    void Reset(std::int64_t inPosition) final;
    unsigned GetRatioNumerator() const final;
    unsigned GetRatioDenominator() const final;
    unsigned GetInputBufferSize(unsigned inOutputFrames) const final;
    void Process(const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames,
        unsigned inOutputFrames) final;

protected:
    using Weights = std::span<const float>;

    /// One set of weights for each phase of an input frame. The outputs are `inStep` phases apart.
    FixedRatioUpsampler(std::span<const Weights> inPhases, int inStep, unsigned inNumChannels);

private:
    static constexpr int kMaxTaps = 10;

    /// The filter starts four frames before its centre, which is delayed by four more.
    static constexpr int kTapsBehind = 8;

    /// A block can start up to three frames before its input.
    static constexpr int kHistoryFrames = kTapsBehind + 3;

    int GetPhasesPerFrame() const { return static_cast<int>(mPhases.size()); }
    void ProcessChannel(const Resampling::Block& inBlock, unsigned inChannel) const;

    const std::span<const Weights> mPhases;
    const int mStep;
    std::int64_t mPhase = 0; ///< of the next output, from the start of the next input
    InputHistory<kHistoryFrames> mHistory;
};

class AudioResampler1to2Specialized final : public FixedRatioUpsampler {
public:
    static constexpr double kRatio = 1.0 / 2.0;

    explicit AudioResampler1to2Specialized(unsigned inNumChannels);
};

class AudioResampler2to3Specialized final : public FixedRatioUpsampler {
public:
    static constexpr double kRatio = 2.0 / 3.0;

    explicit AudioResampler2to3Specialized(unsigned inNumChannels);
};

} // namespace Cx
