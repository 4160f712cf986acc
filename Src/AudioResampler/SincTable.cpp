#include "AudioResampler/SincTable.h"

#include <Vq/Constants.h>

#include <algorithm>
#include <cmath>

namespace Cx {
namespace {

struct Quality {
    int mPhasesPerFrame;
    int mLobes; ///< either side of the centre
};

constexpr Quality kNormalQuality{120, 5};
constexpr Quality kHighQuality{2400, 50};

constexpr float kKaiserBeta = 6.8f;

/// The modified Bessel function of order zero, by its power series.
float BesselI0(float inX)
{
    constexpr int kMaxTerms = 25;
    constexpr float kPrecision = 1e-8f;

    const float half = inX * 0.5f;
    float sum = 1.0f;
    float root = 1.0f;
    for (int k = 1; k <= kMaxTerms; ++k) {
        root = root * half / static_cast<float>(k);
        sum += root * root;
        if (sum * kPrecision > root * root)
            break;
    }
    return sum;
}

/// The window from its centre outwards, ending in a zero at `inLength`.
std::vector<float> MakeKaiserWing(int inLength)
{
    const auto width = static_cast<float>(2 * inLength);
    const float peak = BesselI0(kKaiserBeta);
    std::vector<float> wing(inLength + 1);
    for (int i = 0; i < inLength; ++i) {
        const auto offset = static_cast<float>(i);
        const float square = offset * 4.0f * offset / (width * width);
        wing[i] = BesselI0(static_cast<float>(std::sqrt(1.0 - square) * kKaiserBeta)) / peak;
    }
    return wing;
}

void MultiplyBySinc(std::vector<float>& ioWing, int inLobeWidth)
{
    for (std::size_t i = 1; i < ioWing.size(); ++i) {
        const auto offset = static_cast<float>(i);
        const double sine = std::sin(double{Vq::kPi} * offset / inLobeWidth);
        ioWing[i] *= static_cast<float>(sine * inLobeWidth / (offset * Vq::kPi));
    }
}

/// The weights are summed one phase short of each frame, which leaves the gain a little below 1. Hosts'
/// levels, and the constants of the fixed-ratio up-samplers, depend on that.
void Normalise(std::vector<float>& ioWing, int inPhasesPerFrame)
{
    float sum = ioWing[0];
    for (std::size_t i = inPhasesPerFrame - 1; i < ioWing.size(); i += inPhasesPerFrame)
        sum += 2.0f * ioWing[i];
    const auto scale = static_cast<float>(1.0 / sum);
    for (float& weight : ioWing)
        weight *= scale;
}

} // namespace

SincTable::SincTable(double inRatio, bool inHighQuality)
{
    const Quality quality = inHighQuality ? kHighQuality : kNormalQuality;
    mPhasesPerFrame = quality.mPhasesPerFrame;
    mStep = static_cast<float>(mPhasesPerFrame * inRatio);

    // Lowering the rate widens the lobes, to keep out what the new rate cannot carry.
    const int lobeWidth = std::max(static_cast<int>(mStep), mPhasesPerFrame);
    const int wingLength = lobeWidth * quality.mLobes;
    std::vector<float> wing = MakeKaiserWing(wingLength);
    MultiplyBySinc(wing, lobeWidth);
    Normalise(wing, mPhasesPerFrame);

    mTapsBehind = wingLength / mPhasesPerFrame - 1;
    const int taps = 2 * mTapsBehind + 2;
    mRowSize = (taps + 3) / 4 * 4;
    mRows.resize((mPhasesPerFrame + 1) * mRowSize);
    for (int phase = 0; phase <= mPhasesPerFrame; ++phase) {
        for (int tap = 0; tap < taps; ++tap)
            mRows[phase * mRowSize + tap] = wing[std::abs((tap - mTapsBehind) * mPhasesPerFrame - phase)];
    }
}

} // namespace Cx
