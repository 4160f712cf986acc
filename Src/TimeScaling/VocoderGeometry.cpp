/*
 * Derives all sizes and hops of the vocoder from the user's settings, then answers where a grain
 * lies and how input and output counts correspond. `Make` fills every field or returns nothing,
 * and the other methods are pure arithmetic on those fields. Both count conversions walk the
 * first, partial grains singly and divide for the rest.
 */
#include "TimeScaling/VocoderGeometry.h"

#include "TimeScaling/RealFft.h"

#include <algorithm>
#include <bit>

namespace Cx {
namespace {

constexpr unsigned kLastWindowMode = 3;
constexpr double kHopsPerWindow = 8.0;
constexpr int kFifoCapacity = 65536;

int Round(double inPositive)
{
    return static_cast<int>(inPositive + 0.5);
}

/// The size of a grain as it is written, rounded to an even number of frames.
int GetSynthesisSize(float inFftSize, float inFrequencyScale)
{
    // An odd size goes up by one: 4096 / 1.5 rounds to 2731 and gives 2732.
    return (Round(inFftSize / inFrequencyScale) + 1) / 2 * 2;
}

} // namespace

bool VocoderGeometry::Accepts(double inFrequencyScale, unsigned inFftSize, unsigned inWindowMode)
{
    if (!FftPlan::Supports(inFftSize) || inWindowMode > kLastWindowMode)
        return false;

    // These bounds keep every conversion within an int. A NaN fails them.
    const auto fftSize = static_cast<float>(inFftSize);
    const auto scale = static_cast<float>(inFrequencyScale);
    if (!(fftSize / scale >= 1.0f && fftSize / scale <= FftPlan::kMaxSize))
        return false;
    // The rounded size can still be too small: a quotient of 2 gives 2, below `kMinSize`.
    return FftPlan::Supports(std::bit_ceil<unsigned>(GetSynthesisSize(fftSize, scale)));
}

std::optional<VocoderGeometry> VocoderGeometry::Make(
    double inRatio, double inFrequencyScale, unsigned inFftSize, unsigned inWindowMode)
{
    const auto fftSize = static_cast<float>(inFftSize);
    const auto scale = static_cast<float>(inFrequencyScale);
    const float stretch = static_cast<float>(inRatio) * scale;
    // Written so that a NaN ratio fails too.
    if (!Accepts(inFrequencyScale, inFftSize, inWindowMode) || !(stretch > 0.0f))
        return {};

    VocoderGeometry geometry{};
    geometry.mFftSize = static_cast<int>(inFftSize);
    // Each mode halves the window: a size of 4096 gives 16383 in mode 0 and 2047 in mode 3. Being
    // odd, it has a middle sample.
    geometry.mWindowLength = (4 * geometry.mFftSize >> inWindowMode) - 1;

    // The longer of the two hops is an eighth of the window.
    geometry.mAnalysisHop = Round((geometry.mWindowLength + 1) / (kHopsPerWindow * std::max(stretch, 1.0f)));
    geometry.mSynthesisHop = Round(geometry.mAnalysisHop * stretch);

    geometry.mSynthesisSize = GetSynthesisSize(fftSize, scale);
    geometry.mSynthesisFftSize = static_cast<int>(std::bit_ceil<unsigned>(geometry.mSynthesisSize));
    // Taken from the rounded size, so it may differ slightly from the scale asked for.
    geometry.mFrequencyScale = fftSize / geometry.mSynthesisSize;
    geometry.mSynthesisAdvance = static_cast<int>(geometry.mSynthesisHop / geometry.mFrequencyScale);
    // This also catches an analysis hop that rounded to 0, as with size 4 in mode 3, before
    // anything is divided by it.
    if (geometry.mSynthesisAdvance == 0)
        return {};

    geometry.mRatio = static_cast<float>(geometry.mSynthesisHop) / geometry.mAnalysisHop;
    // A whole number of hops before 0. With a window of 16383 and a hop of 2048 it is -6144, so
    // grain 0 ends at 2048 and grain -1 at 0.
    geometry.mAnalysisCentre = -(geometry.mWindowLength / 2 / geometry.mAnalysisHop) * geometry.mAnalysisHop;
    geometry.mSynthesisCentre
        = static_cast<int>(geometry.mRatio / geometry.mFrequencyScale * geometry.mAnalysisCentre);
    return geometry;
}

std::int64_t VocoderGeometry::GetAnalysisStart(std::int64_t inGrain) const
{
    return mAnalysisCentre + inGrain * mAnalysisHop - mWindowLength / 2;
}

std::int64_t VocoderGeometry::GetSynthesisStart(std::int64_t inGrain) const
{
    return mSynthesisCentre + inGrain * mSynthesisAdvance - mWindowLength / 2;
}

int VocoderGeometry::GetYield(std::int64_t inGrain) const
{
    // Clamped to the hop before scaling, so that a full yield equals `mSynthesisAdvance` exactly;
    // the loops below rely on that to end.
    const auto complete = std::clamp<std::int64_t>(GetSynthesisStart(inGrain), 0, mSynthesisHop);
    return static_cast<int>(static_cast<float>(complete) / mFrequencyScale);
}

std::int64_t VocoderGeometry::GetOutputFor(std::int64_t inInputEnd, std::int64_t inFirstGrain) const
{
    const std::int64_t endGrain = (inInputEnd - GetAnalysisEnd(-1)) / mAnalysisHop;
    std::int64_t output = 0;
    std::int64_t grain = inFirstGrain;
    for (; grain < endGrain && GetYield(grain) < mSynthesisAdvance; ++grain)
        output += GetYield(grain);
    return output + (endGrain - grain) * mSynthesisAdvance;
}

std::int64_t VocoderGeometry::GetInputFor(std::int64_t inOutput, std::int64_t inFirstGrain) const
{
    if (inOutput <= 0)
        return 0;
    std::int64_t missing = inOutput;
    std::int64_t grain = inFirstGrain;
    for (; GetYield(grain) < std::min<std::int64_t>(missing, mSynthesisAdvance); ++grain)
        missing -= GetYield(grain);
    // The loop leaves at least 1 missing, and the division rounds up to the grain that completes
    // the last frame.
    return GetAnalysisEnd(grain + (missing - 1) / mSynthesisAdvance);
}

int VocoderGeometry::GetFifoCapacity() const
{
    // With a huge transform, what rounding a request up leaves over can alone be more than the usual size.
    return std::max(kFifoCapacity, (kSizeStep / mAnalysisHop + 2) * mSynthesisAdvance);
}

} // namespace Cx
