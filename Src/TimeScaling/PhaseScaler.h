#pragma once

#include "TimeScaling/DspHeap.h"
#include "TimeScaling/VocoderGeometry.h"

#include <cstdint>

namespace Cx {

/// The heart of the vocoder, for one channel: it keeps the magnitude of each bin and multiplies its unwrapped
/// phase by the stretch, so that every partial runs on at its own frequency when the grains are moved apart.
///
/// A grain is folded by its time in the stream, so a bin's phase moves only as far as its partial deviates
/// from the bin's centre. The unwrapped phase is the measured one plus whole turns. Only the scaled whole
/// turns are accumulated, in fixed point and modulo one turn, so that hours of rendering add no error.
class PhaseScaler {
public:
    explicit PhaseScaler(const VocoderGeometry& inGeometry);

    /// Makes a synthesis spectrum from the next analysis spectrum, and leaves alone the bins that only the
    /// former has. The work space is that of the analysis transform.
    void Process(const float* inSpectrum, float* outSpectrum, float* ioWork);

private:
    void Measure(const float* inSpectrum, float* outMagnitudes, float* outPhases) const;
    void Unwrap(const float* inMagnitudes, float* ioPhases);
    void Resynthesise(const float* inMagnitudes, const float* inPhases, float* outSpectrum) const;

    int mAnalysisSize;
    int mSynthesisSize;
    int mLastBin;
    float mGain;
    float mStretch;
    std::uint32_t mScaledTurn;            ///< the stretch modulo 1, over 2^32
    DspArray<float> mPreviousPhases;      ///< as measured, in turns
    DspArray<std::uint32_t> mScaledTurns; ///< modulo 1, over 2^32
};

} // namespace Cx
