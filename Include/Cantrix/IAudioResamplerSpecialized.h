#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <cstdint>

namespace Cx {

/// Doubles a rate, or raises it by half, with the normal sinc filter and no table to build.
/// `AudioResamplerFactory` makes them ready for use; they are driven like an `IAudioResampler`.
///
/// So that the filter never reads past the input given, the output is late by 4 input frames: 8 output frames
/// when doubling, 6 when raising by half. After `Reset(0)`, the output that follows this delay is at input
/// frame 1. The gain is 0.989.
class IAudioResamplerSpecialized : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"5a5baf66-efd9-40bf-aa78-064e4e183eab"};

    /// Starts a stream that has silence before it. The position only chooses where between two input frames
    /// the first output falls: where output frame `inPosition` of an unbroken stream would. A negative
    /// position that falls between two frames starts one frame earlier.
    virtual void Reset(std::int64_t inPosition) = 0;

    /// Output frames per input frame: 20 / 10 or 15 / 10.
    virtual unsigned GetRatioNumerator() const = 0;
    virtual unsigned GetRatioDenominator() const = 0;

    /// The frames that the next `Process` must be given to yield `inOutputFrames`; possibly none.
    virtual unsigned GetInputBufferSize(unsigned inOutputFrames) const = 0;

    /// As `IAudioResampler::Process`. The output's silence flags are left alone: the caller clears them.
    virtual void Process(
        const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
        = 0;
};

} // namespace Cx
