#pragma once

#include "TimeScaling/DspHeap.h"

namespace Cx {

/// The two windows of a grain: Hann windows, tapered by a sinc. The analysis sinc crosses zero once per
/// transform, so that a grain can be folded into a shorter transform without blurring its bins. The synthesis
/// sinc crosses zero once per advance, so that it interpolates between the grains.
struct VocoderWindows {
    /// The length is odd.
    VocoderWindows(int inLength, int inFftSize, int inSynthesisAdvance);

    DspArray<float> mAnalysis;  ///< sums to 2, so a bin's magnitude is the amplitude of its sine
    DspArray<float> mSynthesis; ///< undoes that scale
};

} // namespace Cx
