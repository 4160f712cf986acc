#pragma once

#include <kelomediatypes/FrameRate.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>

namespace kelomediatypes {

/// A time or a duration in ticks. Arithmetic saturates at the ends of the 64-bit range, and whatever is
/// rounded goes to the nearest, halves away from zero.
class TickTime {
public:
    constexpr TickTime() = default;
    constexpr explicit TickTime(std::int64_t inTicks)
        : mTicks(inTicks)
    {
    }

    static constexpr TickTime FromSeconds(double inSeconds) { return TickTime(kTicksPerSecond) * inSeconds; }

    static constexpr TickTime FromFrames(std::int64_t inFrames, FrameRate inRate)
    {
        const std::int64_t length = inRate.GetTicksPerFrame();
        std::int64_t ticks = 0;
        if (!__builtin_mul_overflow(inFrames, length, &ticks) && ticks != kLowest) [[likely]]
            return TickTime(ticks);
        return TickTime((inFrames < 0) == (length < 0) ? kLargest : -kLargest);
    }

    constexpr std::int64_t GetTicks() const { return mTicks; }
    constexpr double ToSeconds() const { return *this / TickTime(kTicksPerSecond); }

    /// The time in frames; 0 for a rate whose frames have no length.
    constexpr std::int64_t ToFrame64(FrameRate inRate) const
    {
        const std::int64_t length = inRate.GetTicksPerFrame();
        if (length <= 0)
            return 0;
        const std::int64_t frames = mTicks / length;
        const bool roundsAway = 2 * Magnitude(mTicks % length) >= Magnitude(length);
        return roundsAway ? frames + (mTicks < 0 ? -1 : 1) : frames;
    }

    constexpr std::int32_t ToFrame32(FrameRate inRate) const
    {
        constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(std::clamp(ToFrame64(inRate), -kLimit, kLimit));
    }

    /// This time moved by `inFrames`, which may be negative.
    [[nodiscard]] constexpr TickTime AddFrames(std::int64_t inFrames, FrameRate inRate) const
    {
        return *this + FromFrames(inFrames, inRate);
    }

    /// The frame boundary nearest to this time.
    [[nodiscard]] constexpr TickTime AlignToFrame(FrameRate inRate) const
    {
        return FromFrames(ToFrame64(inRate), inRate);
    }

    constexpr TickTime operator-() const { return TickTime(-std::max(mTicks, -kLargest)); }
    constexpr TickTime operator-(TickTime inOther) const { return *this + -inOther; }

    constexpr TickTime operator+(TickTime inOther) const
    {
        std::int64_t ticks = 0;
        if (__builtin_add_overflow(mTicks, inOther.mTicks, &ticks)) [[unlikely]]
            return TickTime(inOther.mTicks > 0 ? kLargest : -kLargest);
        return TickTime(std::max(ticks, -kLargest));
    }

    /// A product that is not a number gives time zero.
    constexpr TickTime operator*(double inFactor) const
    {
        constexpr auto kLimit = static_cast<double>(kLargest);
        const double ticks = static_cast<double>(mTicks) * inFactor;
        if (ticks > -kLimit && ticks < kLimit) {
            const auto whole = static_cast<std::int64_t>(ticks);
            const double rest = ticks - static_cast<double>(whole);
            return TickTime(whole + (rest >= 0.5) - (rest <= -0.5));
        }
        return TickTime(ticks > 0.0 ? kLargest : ticks < 0.0 ? -kLargest : 0);
    }

    constexpr double operator/(TickTime inOther) const
    {
        return static_cast<double>(mTicks) / static_cast<double>(inOther.mTicks);
    }

    constexpr TickTime& operator+=(TickTime inOther) { return *this = *this + inOther; }
    constexpr TickTime& operator-=(TickTime inOther) { return *this = *this - inOther; }
    constexpr TickTime& operator*=(double inFactor) { return *this = *this * inFactor; }

    constexpr auto operator<=>(const TickTime&) const = default;

private:
    static constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();

    static constexpr std::uint64_t Magnitude(std::int64_t inValue)
    {
        return inValue < 0 ? 0 - static_cast<std::uint64_t>(inValue) : static_cast<std::uint64_t>(inValue);
    }

    std::int64_t mTicks = 0;
};

inline constexpr TickTime kTime_Zero{0};

/// The ends of the timeline, some hundred days either side of zero. Their difference still fits.
inline constexpr TickTime kTime_Min{-(std::int64_t{1} << 61)};
inline constexpr TickTime kTime_Max{std::int64_t{1} << 61};

/// No time. Arithmetic never yields it.
inline constexpr TickTime kTime_Invalid{std::numeric_limits<std::int64_t>::min()};

} // namespace kelomediatypes
