#pragma once

#include <cstdint>
#include <limits>

namespace kelomediatypes {

/// Every common video and audio frame is a whole number of ticks long.
inline constexpr std::int64_t kTicksPerSecond = 254'016'000'000;

/// The length of one sample frame, in ticks. By default it is unset, which counts as 0 Hz.
class FrameRate {
public:
    constexpr FrameRate() = default;
    constexpr explicit FrameRate(std::int64_t inTicksPerFrame)
        : mTicksPerFrame(inTicksPerFrame)
    {
    }

    /// The frame length rounded down to whole ticks; unset if it is not positive or does not fit.
    static constexpr FrameRate FromFramesPerSecond(double inFramesPerSecond)
    {
        if (!(inFramesPerSecond > 0.0))
            return {};
        const double ticks = static_cast<double>(kTicksPerSecond) / inFramesPerSecond;
        return ticks < static_cast<double>(kUnset) ? FrameRate(static_cast<std::int64_t>(ticks))
                                                   : FrameRate();
    }

    constexpr std::int64_t GetTicksPerFrame() const { return mTicksPerFrame; }
    constexpr bool IsSet() const { return mTicksPerFrame != kUnset; }

    constexpr bool operator==(const FrameRate&) const = default;

private:
    static constexpr std::int64_t kUnset = std::numeric_limits<std::int64_t>::max();

    std::int64_t mTicksPerFrame = kUnset;
};

inline constexpr FrameRate kFrameRate_Zero{0};
inline constexpr FrameRate kFrameRate_Audio44100{kTicksPerSecond / 44100};
inline constexpr FrameRate kFrameRate_Audio48000{kTicksPerSecond / 48000};

/// The rate in hertz: 0 for the unset rate, infinite for `kFrameRate_Zero`.
constexpr double GetFramesPerSecond(FrameRate inRate)
{
    if (inRate == kFrameRate_Zero)
        return std::numeric_limits<double>::infinity();
    if (!inRate.IsSet())
        return 0.0;
    return static_cast<double>(kTicksPerSecond) / static_cast<double>(inRate.GetTicksPerFrame());
}

} // namespace kelomediatypes
