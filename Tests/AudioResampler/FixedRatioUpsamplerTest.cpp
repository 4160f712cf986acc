/*
 * Checks the resamplers that CreateSpecializedResampler makes for a few exact rate pairs. The
 * tests pin down which pairs get one, compare its output with that of the general sinc resampler
 * on the same noise, and read the starting phase off a ramp.
 */
#include "AudioResampler/Streaming.h"

namespace Cx::Testing {
namespace {

using AudioResamplerFactory::CreateSpecializedResampler;

TEST(FixedRatioUpsampler, TheFactoryServesTwoExactRatios)
{
    const struct {
        FrameRate mFrom, mTo;
        unsigned mNumerator; ///< 0 if there is none
    } cases[] = {{Hertz(24000), Hertz(48000), 20}, {Hertz(44100), Hertz(88200), 20},
        {Hertz(32000), Hertz(48000), 15}, {Hertz(32001), Hertz(48000), 0}, {Hertz(48000), Hertz(32000), 0},
        {{}, {}, 0}};
    for (const auto& [from, to, numerator] : cases) {
        SCOPED_TRACE(GetFramesPerSecond(from));
        const auto upsampler = CreateSpecializedResampler(from, to, 1);
        EXPECT_EQ(AudioResamplerFactory::IsSpecializedResamplerAvailable(from, to), numerator != 0);
        // A missing resampler counts as 0. Otherwise the numerator stands over 10: 15 / 10 is the
        // 1.5 from 32000 to 48000.
        EXPECT_EQ(upsampler ? upsampler->GetRatioNumerator() : 0, numerator);
        EXPECT_TRUE(!upsampler || upsampler->GetRatioDenominator() == 10);
    }
}

TEST(FixedRatioUpsampler, IsTheSincResamplerFourInputFramesLater)
{
    constexpr unsigned kFrames = 2000;
    // The delay is counted in output frames: four input frames are 8 when the rate doubles and 6
    // at a ratio of 1.5.
    for (const auto& [from, delay] : {std::pair{Hertz(24000), 8u}, {Hertz(32000), 6u}}) {
        SCOPED_TRACE(GetFramesPerSecond(from));
        const auto upsampler = CreateSpecializedResampler(from, kRate, 3);
        AudioBuffer whole = Resample(upsampler, Noise(1), 3, kFrames, {kFrames});
        const AudioBuffer sinc = Resample(kSinc.Make(from, kRate, 3), Noise(1), 3, kFrames);
        EXPECT_TRUE(Holds(AudioSubBuffer(3, whole, delay), SignalOf(sinc), 1e-6f));

        // Neither an empty request nor the place of a cut may change the samples. Reset(0) has to
        // bring back the fresh state first, as the noise starts over.
        for (const Cuts& cuts : {Cuts{0, 1}, kRaggedCuts}) {
            upsampler->Reset(0);
            EXPECT_TRUE(Holds(Resample(upsampler, Noise(1), 3, kFrames, cuts), SignalOf(whole)));
        }
    }
}

TEST(FixedRatioUpsampler, ResetChoosesThePhaseOfTheFirstOutput)
{
    constexpr std::int64_t kFarthest = std::numeric_limits<std::int64_t>::max();
    const struct {
        double mFrom;
        std::int64_t mPosition;
        double mFirstFrame; ///< of the input, before the delay
        unsigned mRequestForTen;
    } cases[] = {{24000, 0, 1.0, 7}, {24000, 1, 1.5, 8}, {24000, -1, 0.5, 7}, {32000, 0, 1.0, 10},
        {32000, 1, 5 / 3.0, 10}, {32000, 2, 4 / 3.0, 10}, {32000, -1, 1 / 3.0, 9},
        {32000, kFarthest, 5 / 3.0, 10}};
    // At 32000 an output frame is 2/3 of an input frame, so the phase repeats every three
    // positions: 2 gives 1 + 4/3 less a whole frame, and the largest position leaves 1 when
    // divided by 3, hence 5/3. A negative position counts backwards, so -1 starts at 1/3.
    for (const auto& [from, position, firstFrame, request] : cases) {
        SCOPED_TRACE(testing::Message() << from << " Hz from " << position);
        const auto upsampler = CreateSpecializedResampler(Hertz(from), kRate, 1);
        upsampler->Reset(position);
        EXPECT_EQ(upsampler->GetInputBufferSize(0), 0u);
        EXPECT_EQ(upsampler->GetInputBufferSize(10), request);

        // A ramp gives its position away.
        constexpr unsigned kSettled = 18;
        const AudioBuffer output = Resample(upsampler, Position, 1, kSettled + 1);
        EXPECT_NEAR(output[0][kSettled] / 0.989 - 1, firstFrame - 4 + kSettled * from / 48000, 0.02);
    }
}

} // namespace
} // namespace Cx::Testing
