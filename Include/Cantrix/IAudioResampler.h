#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// Converts a stream from one rate to another, a block at a time. `AudioResamplerFactory` makes them.
///
///     resampler->Init(kFrameRate_Audio44100, kFrameRate_Audio48000, 2, false);
///     for (each block) {
///         const unsigned needed = resampler->GetInputBufferSize(frames);
///         ... put the next `needed` frames of the stream at the start of `input` ...
///         resampler->Process(input, output, needed, frames);
///     }
///
/// The samples do not depend on how the stream is cut. One thread uses a resampler at a time; only `Init`
/// allocates, and nothing locks. The *ratio* is the input rate over the output rate: input frames per output
/// frame.
///
/// |                              | linear          | cubic           | sinc                                |
/// |------------------------------|-----------------|-----------------|-------------------------------------|
/// | ratios                       | any, as a float | any, as a float | 0.04 to 16                          |
/// | the first output is at       | input frame 0   | input frame 0   | input frame 1                       |
/// | gain                         | 1               | 1               | near 1: 0.989 when raising the rate |
/// | asks for frames * ratio plus | at most 2       | at most 3       | under 6144, in high quality 49152   |
/// | the output's silence flags   | left alone      | cleared         | cleared                             |
///
/// A ratio that is out of range, negative, infinite or not a number gives silence and is not reported.
class IAudioResampler : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"371ca9ae-17fa-4dc9-8de6-3bdcb952d99e"};

    /// Comes before anything else, and starts a stream that has silence before it. `inHighQuality` makes the
    /// sinc filter ten times as long; the others ignore it.
    ///
    /// At most 32 channels, as many as a buffer has. More are a contract report; if it returns, the resampler
    /// works on the first 32 and never reads or writes a channel beyond them.
    virtual void Init(const FrameRate& inInputRate, const FrameRate& inOutputRate, unsigned inNumChannels,
        bool inHighQuality)
        = 0;

    /// Forgets the stream. A sinc resampler starts over only by `Reset` and then `Init`; until that `Init`,
    /// it reports a contract violation when it is asked for a size or for samples.
    virtual void Reset() = 0;

    /// False for sinc, whose `SetRates` does nothing.
    virtual bool CanChangeRates() const = 0;

    /// Changes the ratio between two blocks, and carries on from the same point in the stream.
    virtual void SetRates(const FrameRate& inInputRate, const FrameRate& inOutputRate) = 0;

    /// Unset before `Init`.
    virtual FrameRate GetInputRate() const = 0;
    virtual FrameRate GetOutputRate() const = 0;

    /// The frames that `inInputFrames` more would yield. For sinc, which reads ahead, it is only the average.
    virtual unsigned GetOutputBufferSize(unsigned inInputFrames) const = 0;

    /// The frames that the next `Process` must be given to yield `inOutputFrames`; possibly none. Ask once
    /// per block: a sinc resampler adds its read-ahead to the first answer only.
    virtual unsigned GetInputBufferSize(unsigned inOutputFrames) = 0;

    /// Takes in the first `inInputFrames` of `inInput`, whatever its silence flags say, and writes the first
    /// `inOutputFrames` of `outOutput`. The two must not overlap. Channels that either buffer lacks are left
    /// out, and input that is missing is heard as silence.
    virtual void Process(
        const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
        = 0;
};

} // namespace Cx
