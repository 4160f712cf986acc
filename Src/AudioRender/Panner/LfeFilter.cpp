#include "AudioRender/Panner/LfeFilter.h"

#include "AudioRender/Panner/PanAngles.h"

#include <cmath>

namespace Cx {

namespace {

/// Here the tail is cut, at -600 dB. Left to itself it would circle among the denormals for ever, where each
/// operation can cost a hundred times as much.
constexpr float kEndOfTail = 1e-30f;

} // namespace

LfeFilter::LfeFilter(FrameRate inRate)
{
    if (!inRate.IsSet())
        return;
    const auto w = static_cast<float>(kLfeCutoffHz / GetFramesPerSecond(inRate) * 2.0 * kHalfTurn);
    const auto alpha = static_cast<float>(std::sin(w) * Vq::kSqrt2Over264);
    const float a2 = (1.0f - alpha) / (alpha + 1.0f);
    const auto a1 = static_cast<float>((a2 + 1.0) * std::cos(w));
    mLfeCoefficients = {a2, a1, (a2 + 1.0f - a1) * 0.25f};
}

void LfeFilter::Process(const float* inSamples, float inLevel, float* outSamples, std::size_t inFrames)
{
    const auto [a2, a1, g] = mLfeCoefficients;
    auto [x1, x2, y1, y2] = mLfeState;
    for (std::size_t i = 0; i < inFrames; ++i) {
        const float x = inSamples[i];
        float y = (x1 * 2.0f + x + x2) * g + y1 * a1 - y2 * a2;

        // Both at once: clearing one alone would kick the filter, and keep it ringing.
        if (std::abs(y) < kEndOfTail && std::abs(y1) < kEndOfTail) [[unlikely]]
            y = y1 = 0.0f;

        outSamples[i] = y * inLevel;
        x2 = std::exchange(x1, x);
        y2 = std::exchange(y1, y);
    }
    // A sample that is no number or infinite would stay in the history for as long as the graph lives. It is
    // heard in this block, and the next starts from rest.
    const bool isFinite = std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2);
    mLfeState = isFinite ? State{x1, x2, y1, y2} : State{};
}

} // namespace Cx
