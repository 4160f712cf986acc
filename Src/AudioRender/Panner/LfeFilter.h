#pragma once

#include <Cantrix/Types.h>

#include <cstddef>

namespace Cx {

/// The second-order Butterworth low-pass before an LFE channel:
///
///     y[k] = g (x[k] + 2 x[k-1] + x[k-2]) + a1 y[k-1] - a2 y[k-2]
class LfeFilter {
public:
    static constexpr double kLfeCutoffHz = 120.0;

    /// Without a rate, or with the unset one, it passes nothing.
    LfeFilter() = default;
    explicit LfeFilter(FrameRate inRate);

    /// The level scales the output, and never the history. The two pointers may be the same. A block whose
    /// history ends in a value that is no finite number leaves the filter at rest.
    void Process(const float* inSamples, float inLevel, float* outSamples, std::size_t inFrames);

private:
    struct Coefficients {
        float mA2 = 0.0f;
        float mA1 = 0.0f;
        float mG = 0.0f;
    };

    struct State {
        float mX1 = 0.0f;
        float mX2 = 0.0f;
        float mY1 = 0.0f;
        float mY2 = 0.0f;
    };

    Coefficients mLfeCoefficients;
    State mLfeState;
};

} // namespace Cx
