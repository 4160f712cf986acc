#pragma once

#include <Vq/Constants.h>

#include <cmath>

namespace Cx {

/// The value of a pan or a balance that favours neither side.
inline constexpr float kPanCentre = 0.5f;

/// The position for which no gains have been computed yet. Until they are, they are those of the centre.
inline constexpr float kNoPan = -1.0f;

/// Every pan law takes the single-precision constant, forms its angle in double precision, and rounds once.
inline constexpr double kHalfTurn = Vq::kPi;
inline constexpr double kQuarterTurn = kHalfTurn * 0.5;

/// Two gains of constant power, from all of the first at position 0 to all of the second at 1.
struct Crossfade {
    explicit Crossfade(float inPosition)
        : mFirst(std::cos(static_cast<float>(inPosition * kQuarterTurn)))
        , mSecond(std::sin(static_cast<float>(inPosition * kQuarterTurn)))
    {
    }

    float mFirst;
    float mSecond;
};

} // namespace Cx
