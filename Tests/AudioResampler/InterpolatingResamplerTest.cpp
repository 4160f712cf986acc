/*
 * Compares the linear and cubic resamplers with plain formulas for their curves. A formula reads
 * the signal directly at the output frame's number times the ratio, while the resampler gets the
 * same signal in blocks. Further tests hold the two size queries against each other and check that
 * SetRates keeps the position, which Reset clears.
 */
#include "AudioResampler/Streaming.h"

#include <cmath>

namespace Cx::Testing {
namespace {

/// A signal's value at a position between its frames.
using Curve = float (*)(const Signal& inSignal, unsigned inChannel, double inPosition);

// The position must not be negative, as the cast cuts towards zero.
float Line(const Signal& inSignal, unsigned inChannel, double inPosition)
{
    const auto n = static_cast<std::int64_t>(inPosition);
    const float rise = inSignal(inChannel, n + 1) - inSignal(inChannel, n);
    return static_cast<float>(inSignal(inChannel, n) + rise * (inPosition - n));
}

float Quartic(const Signal& inSignal, unsigned inChannel, double inPosition)
{
    const auto n = static_cast<std::int64_t>(inPosition);
    // The cubic curve has 1024 steps between two frames: a fraction of 0.3 becomes 307 / 1024.
    const auto t = static_cast<float>(std::floor((inPosition - n) * 1024) / 1024);
    const float t2 = t * t;
    const float t4 = t2 * t2;
    // The four weights add up to 1 for every t, and t = 0 gives frame n alone. At t = 0.5 they are
    // -0.03125, 0.46875, 0.65625 and -0.09375.
    return (t2 - t4 / 2 - t / 2) * inSignal(inChannel, n - 1)
        + (1 - 2.5f * t2 + 1.5f * t4) * inSignal(inChannel, n)
        + (2 * t2 + t / 2 - 1.5f * t4) * inSignal(inChannel, n + 1)
        + (t4 / 2 - t2 / 2) * inSignal(inChannel, n + 2);
}

constexpr std::pair<ResamplerKind, Curve> kCurves[] = {{kLinear, Line}, {kCubic, Quartic}};

TEST(InterpolatingResampler, FollowsItsCurveToTheBit)
{
    // At position 0 the cubic curve reads frame -1, which must be silent.
    const Signal noise = FromZero(Noise(1));
    for (const auto& curve : kCurves) {
        for (const float ratio : {0.001f, 0.5f, 0.91875f, 1.0f, 2.3f, 40.5f}) {
            const auto expected = [&](unsigned inChannel, std::int64_t inFrame) {
                return curve.second(noise, inChannel, inFrame * double{ratio});
            };
            EXPECT_TRUE(Holds(Resample(curve.first.Make(ratio, 2), noise, 2, 2000, kRaggedCuts), expected))
                << curve.first.mName << " at " << ratio;
        }
    }
}

TEST(InterpolatingResampler, SizesAreExactAndNeverWrap)
{
    for (const auto& [kind, curve] : kCurves) {
        SCOPED_TRACE(kind.mName);
        const auto resampler = kind.Make(0.3);
        // Nothing resets the resampler between rounds, so the sizes are tried at positions 0, 0.3
        // and 4.2.
        for (const unsigned streamed : {0u, 1u, 13u}) {
            Resample(resampler, kSilence, 1, streamed);
            EXPECT_EQ(resampler->GetInputBufferSize(0), 0u);
            for (unsigned given = 0; given < 20; ++given) {
                // The yield is the largest output that the given input allows, so one frame more
                // must need more input.
                const unsigned yield = resampler->GetOutputBufferSize(given);
                EXPECT_LE(resampler->GetInputBufferSize(yield), given);
                EXPECT_GT(resampler->GetInputBufferSize(yield + 1), given);
            }
        }
    }
}

TEST(InterpolatingResampler, NewRatesCarryOnAndResetStartsOver)
{
    const Signal noise = FromZero(Noise(2));
    for (const auto& curve : kCurves) {
        SCOPED_TRACE(curve.first.mName);
        const auto resampler = curve.first.Make(0.25);
        // Has to be asked before streaming: it tells how much the 11 frames will take, and so
        // where the rest of the input begins.
        const unsigned taken = resampler->GetInputBufferSize(11);
        Resample(resampler, noise, 1, 11);

        ASSERT_TRUE(resampler->CanChangeRates());
        resampler->SetRates(Hertz(3), Hertz(2));
        const auto rest = [&](unsigned, std::int64_t inFrame) { return noise(0, taken + inFrame); };
        const auto expected = [&](unsigned, std::int64_t inFrame) {
            // The position carries on from 11 * 0.25 = 2.75 in steps of the new ratio.
            return curve.second(noise, 0, 11 * 0.25 + inFrame * 1.5);
        };
        EXPECT_TRUE(Holds(Resample(resampler, rest, 1, 21), expected));

        resampler->SetRates(Hertz(0.5), kOneHertz);
        // Reset drops the position and the frames heard so far but keeps the new ratio of 0.5.
        resampler->Reset();
        const AudioBuffer fresh = Resample(curve.first.Make(0.5), noise, 1, 20);
        EXPECT_TRUE(Holds(Resample(resampler, noise, 1, 20), SignalOf(fresh)));
    }
}

} // namespace
} // namespace Cx::Testing
