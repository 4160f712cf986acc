#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

/// Trigonometry for loops that the compiler vectorises: no branch, no call, and good to about 1e-6. Angles
/// are in turns, in which wrapping loses nothing. The coefficients are minimax fits.
namespace Cx::Turns {

/// The coefficients go from the constant one upwards.
template <class... Higher>
inline float Polynomial(float inX, float inLowest, Higher... inHigher)
{
    if constexpr (sizeof...(Higher) == 0)
        return inLowest;
    else
        return inLowest + inX * Polynomial(inX, inHigher...);
}

/// The same angle from -1/2 to 1/2, for an angle below 2^22.
inline float Wrap(float inAngle)
{
    // A float of this size has no fraction, so the sum is rounded to a whole number.
    constexpr float kRounder = 3 << 22;
    return inAngle - ((inAngle + kRounder) - kRounder);
}

/// Of a wrapped angle.
inline float Sine(float inAngle)
{
    return inAngle
        * Polynomial(inAngle * inAngle, 6.28318282f, -41.3414213f, 81.5961823f, -76.5800836f, 41.2053177f,
            -12.2711363f);
}

/// Of a wrapped angle.
inline float Cosine(float inAngle)
{
    return Polynomial(
        inAngle * inAngle, 0.999999222f, -19.7389825f, 64.9287249f, -85.272372f, 58.7939003f, -21.0765238f);
}

/// Of a slope from -1 to 1; exact at both ends.
inline float Arctangent(float inSlope)
{
    const float square = inSlope * inSlope;
    const float bulge = Polynomial(square, 0.0341542876f, -0.0188707397f, 0.0126432158f, -0.00837503527f,
        0.00421712643f, -0.00106037696f);
    return inSlope * (0.125f + (1.0f - square) * bulge);
}

/// The angle of a point, from -1/2 to 1/2; exact on the axes, and some finite angle at the origin.
inline float AngleOf(float inX, float inY)
{
    // Measured from the diagonal, all of a quadrant lies within the slopes of -1 and 1.
    const float x = std::abs(inX);
    const float y = std::abs(inY);
    const float fromYAxis = 0.125f + Arctangent((x - y) / (x + y + std::numeric_limits<float>::min()));
    return std::copysign(0.25f - std::copysign(fromYAxis, inX), inY);
}

} // namespace Cx::Turns
