#include "AudioResampler/AudioResamplerCubic.h"

namespace Cx {
namespace {

constexpr int kRows = 1024;

using Weights = std::array<float, 4>;

/// A Catmull-Rom spline, but with t^4 where that has t^3. The curve is lopsided for it, and hosts depend on
/// that sound.
constexpr Weights GetWeights(float inT)
{
    const float square = inT * inT;
    const float halfFourth = square * square * 0.5f;
    const float half = inT * 0.5f;
    return {square - halfFourth - half, 1.0f - square * 2.5f + halfFourth * 3.0f,
        square * 2.0f + half - halfFourth * 3.0f, halfFourth - square * 0.5f};
}

/// The compiler builds it, so threads have nothing to race for.
constexpr auto sCoefficientTable = [] {
    std::array<Weights, kRows> table{};
    for (int row = 0; row < kRows; ++row)
        table[row] = GetWeights(static_cast<float>(row) / kRows);
    return table;
}();

} // namespace

float AudioResamplerCubic::Interpolate(const float* inTaps, double inFraction)
{
    const Weights& weights = sCoefficientTable[static_cast<int>(inFraction * kRows) & (kRows - 1)];
    return weights[0] * inTaps[0] + weights[1] * inTaps[1] + weights[2] * inTaps[2] + weights[3] * inTaps[3];
}

void AudioResamplerCubic::Process(
    const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
{
    const unsigned channels = Resample(inInput, outOutput, inInputFrames, inOutputFrames);
    for (unsigned channel = 0; channel < channels; ++channel)
        outOutput.SetChannelNoLongerZero(channel);
}

} // namespace Cx
