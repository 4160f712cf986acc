/*
 * Checks time arithmetic in whole ticks: rounding to frames, clamping at the ends of the range,
 * and conversion between frame rates and hertz. Results that do not fit are expected to stop at
 * the largest value or its negative, and input without a meaningful result gives zero or an unset
 * rate.
 */
#include <kelomediatypes/TickTime.h>

#include <gtest/gtest.h>

#include <cmath>

namespace kelomediatypes {
namespace {

constexpr TickTime kLargest{std::numeric_limits<std::int64_t>::max()};

TEST(TickTime, RoundsToTheNearestFrameWithHalvesAwayFromZero)
{
    constexpr FrameRate kTenTicks{10};
    const std::pair<int, int> cases[]
        = {{0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {-4, 0}, {-5, -1}, {-15, -2}};
    // With ten ticks to a frame, 14 gives 1.4 and rounds to 1, while 15 gives 1.5 and rounds to 2;
    // -15 mirrors that to -2.
    for (const auto& [ticks, frames] : cases) {
        EXPECT_EQ(TickTime(ticks).ToFrame64(kTenTicks), frames) << ticks;
        EXPECT_EQ(TickTime(ticks).AlignToFrame(kTenTicks), TickTime(frames * 10)) << ticks;
    }
    EXPECT_EQ(TickTime(3) * 0.5, TickTime(2));
    EXPECT_EQ(TickTime(-3) * 0.5, TickTime(-2));
    // 48000 frames at 48 kHz are one second, taken from two.
    EXPECT_EQ(TickTime::FromSeconds(2).AddFrames(-48000, kFrameRate_Audio48000).ToSeconds(), 1.0);
}

TEST(TickTime, SaturatesInsteadOfOverflowing)
{
    EXPECT_EQ((kTime_Max - kTime_Min).GetTicks(), std::int64_t{1} << 62);
    EXPECT_EQ(kLargest + kTime_Max, kLargest);
    EXPECT_EQ(kTime_Min - kLargest, -kLargest);
    EXPECT_EQ(-kTime_Invalid, kLargest);
    EXPECT_EQ(kTime_Min * 1e30, -kLargest);
    EXPECT_EQ(kTime_Max * NAN, kTime_Zero);
    EXPECT_EQ(kTime_Zero.AddFrames(-2, FrameRate()), -kLargest);
    // Sums and products that land on the one value with no negation, without overflowing on the way.
    EXPECT_EQ(-kLargest + TickTime(-1), -kLargest);
    // -2^62 frames of 2 ticks are exactly -2^63, which fits 64 bits but lies one below the lowest
    // permitted result.
    EXPECT_EQ(TickTime::FromFrames(-(std::int64_t{1} << 62), FrameRate(2)), -kLargest);
    EXPECT_EQ(kTime_Max.ToFrame32(kFrameRate_Audio48000), std::numeric_limits<std::int32_t>::max());
    // A rate of zero gives frame 0 and not a division by zero.
    EXPECT_EQ(kTime_Max.ToFrame64(kFrameRate_Zero), 0);
}

TEST(FrameRate, ConvertsToAndFromHertz)
{
    EXPECT_EQ(GetFramesPerSecond(kFrameRate_Audio44100), 44100.0);
    EXPECT_EQ(GetFramesPerSecond(FrameRate()), 0.0);
    EXPECT_EQ(FrameRate::FromFramesPerSecond(48000), kFrameRate_Audio48000);
    // Zero, negative, vanishingly small and NaN rates have no usable frame length, so the result
    // is unset.
    for (const double hertz : {0.0, -1.0, 1e-30, double{NAN}})
        EXPECT_FALSE(FrameRate::FromFramesPerSecond(hertz).IsSet()) << hertz;
}

} // namespace
} // namespace kelomediatypes
