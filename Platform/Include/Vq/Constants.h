#pragma once

#include <numbers>

namespace Vq {

inline constexpr float kPi = std::numbers::pi_v<float>;

/// Half the square root of two, in 64 bits.
inline constexpr double kSqrt2Over264 = std::numbers::sqrt2 / 2.0;

} // namespace Vq
