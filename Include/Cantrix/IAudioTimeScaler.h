#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// Changes the duration of a stream and keeps its pitch. The ratio is output duration over input duration,
/// so a ratio above 1 stretches. Sizes are in frames.
///
///     scaler->Init(1.25, rate, 2, 1.0, 2048, 1);
///     input.Init(2, scaler->GetMaxInputBufferSize(largestBlock));
///     for (each block) {
///         const unsigned needed = scaler->GetInputBufferSize(blockFrames);
///         ... put the next `needed` frames of the stream into `input` ...
///         scaler->Process(input, output, needed, blockFrames);
///     }
///
/// A caller that does this gets every frame it asks for, and the same samples however it cuts the stream.
/// One scaler is used by one thread at a time; only `Init`, `Reset` and the last release allocate or lock.
///
/// The details below are those of the library's own scaler, a phase vocoder. It matches the level of its
/// output to that of its input, which overshoots for a while after silence, and clips at full scale.
class IAudioTimeScaler : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"d3979ab5-5dee-4cd5-8d16-156b2ec2ebca"};

    /// Starts a new stream. An argument that cannot be served leaves the scaler not initialised: its ratio,
    /// its channel count and all its sizes are 0, and `Process` returns 0. Only when all the others are good
    /// does a ratio below `GetMinRatio` or above `GetMaxRatio` give silence instead.
    ///
    /// @param inFrameRate       a positive, finite number of frames per second
    /// @param inNumChannels     at most 32
    /// @param inFrequencyScale  multiplies every frequency; 1 keeps the pitch
    /// @param inFftSize         the size of the transform, a power of two from 4 to 2^18; over the frequency
    ///                          scale it must stay within those bounds too. The engine uses 2048.
    /// @param inWindowMode      0, 1, 2 or 3, for a window of 4, 2, 1 or 1/2 times the transform. The engine
    ///                          uses 1.
    virtual void Init(double inRatio, const FrameRate& inFrameRate, unsigned inNumChannels,
        double inFrequencyScale, unsigned inFftSize, unsigned inWindowMode)
        = 0;

    /// Forgets the stream. `Init` must follow.
    virtual void Reset() = 0;

    /// An estimate of the output that `inInputFrames` give, in multiples of 512; 1 if the ratio is out of
    /// range. The first call after `Init` of this or of `GetInputBufferSize` allows for the start latency.
    virtual unsigned GetOutputBufferSize(unsigned inInputFrames) = 0;

    /// The input that the next `Process` must be given to write `inOutputFrames`; often 0, as a request is
    /// rounded up and the output that is left over is held. Call it once for each block.
    virtual unsigned GetInputBufferSize(unsigned inOutputFrames) = 0;

    /// The most that `GetInputBufferSize` ever asks for a block of up to `inOutputFrames`. Changes nothing.
    virtual unsigned GetMaxInputBufferSize(unsigned inOutputFrames) = 0;

    virtual unsigned GetNumChannels() = 0;

    /// Writes the output that was held, then takes the input, and returns the number of frames written.
    /// While more is held than `inOutputFrames`, no input is wanted and none is taken. Up to 65536 frames are
    /// held; a caller that gives more input than was asked for loses the output beyond that.
    ///
    /// Silence flags are neither read nor changed, except that a ratio out of range zeroes `outOutput`.
    /// An input sample that is not finite, or beyond 1e9, counts as 0.
    ///
    /// A wild sample below that limit is scaled like any other, and the level match remembers it for the rest
    /// of the stream, as it remembers all loud input: only `Init` forgets. From about 1e4 up, its energy
    /// outweighs the sound's and fixes that channel's gain, whatever its size: a tone can stay several dB
    /// quiet or loud, 5.5 dB quiet 20 s later in one case. Smaller ones do less; one of 100 leaves a tone a
    /// few tenths of a dB loud.
    virtual unsigned Process(
        AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
        = 0;

    virtual double GetMinRatio() = 0;
    virtual double GetMaxRatio() = 0;

    /// The ratio times the frequency scale, as it is in effect: rounded to a quotient of two whole hops.
    /// 0 if the scaler is not initialised or the ratio is out of range.
    virtual double GetRatio() = 0;
};

} // namespace Cx
