#pragma once

#include <cstdint>
#include <optional>

namespace Cx {

/// The sizes of a phase vocoder, and where its grains fall. A grain is one windowed stretch of the signal.
/// Grains are read one analysis hop apart and written one synthesis advance apart:
///
///     input    [----0----]                 output   [----0----]
///                [----1----]                           [----1----]
///                  [----2----]                            [----2----]
///
/// Grain 0 is the first that reaches time 0 of the input, so the first few lie mostly before it. Times and
/// sizes are in frames.
struct VocoderGeometry {
    /// Input is asked for in multiples of this.
    static constexpr int kSizeStep = 512;

    /// Whether the arguments other than the ratio can give a vocoder, at some ratio.
    static bool Accepts(double inFrequencyScale, unsigned inFftSize, unsigned inWindowMode);

    /// Nothing if the arguments give no usable vocoder. The ratio is one that the scaler supports, or NaN.
    static std::optional<VocoderGeometry> Make(
        double inRatio, double inFrequencyScale, unsigned inFftSize, unsigned inWindowMode);

    /// The times of a grain's first sample.
    std::int64_t GetAnalysisStart(std::int64_t inGrain) const;
    std::int64_t GetSynthesisStart(std::int64_t inGrain) const;

    /// The input that must have come, from the start of the stream, before a grain can be read.
    std::int64_t GetAnalysisEnd(std::int64_t inGrain) const
    {
        return GetAnalysisStart(inGrain) + mWindowLength;
    }

    /// The output that a grain completes: none at first, and soon one synthesis advance for each.
    int GetYield(std::int64_t inGrain) const;

    /// The output of the grains from `inFirstGrain` on, once the stream's input has reached `inInputEnd`.
    std::int64_t GetOutputFor(std::int64_t inInputEnd, std::int64_t inFirstGrain) const;

    /// The converse: how far the input must reach for the grains from `inFirstGrain` on to yield `inOutput`.
    /// 0 if no output is wanted.
    std::int64_t GetInputFor(std::int64_t inOutput, std::int64_t inFirstGrain) const;

    /// The output that can be held over from one call to the next.
    int GetFifoCapacity() const;

    int mFftSize;
    int mWindowLength; ///< odd, and the same for analysis and synthesis
    int mAnalysisHop;
    int mSynthesisHop;
    float mRatio; ///< the quotient of the hops

    // Frequencies are scaled by stretching that much further and shrinking each grain again. Without a scale
    // both these sizes are `mFftSize`, and the advance is the synthesis hop.
    float mFrequencyScale;
    int mSynthesisSize;    ///< the period of a resynthesised grain; even
    int mSynthesisFftSize; ///< the power of two that holds it
    int mSynthesisAdvance;

    // Of grain 0.
    int mAnalysisCentre;
    int mSynthesisCentre;
};

} // namespace Cx
