#pragma once

#include <cstring>

namespace Cx {

/// Four floats that are added and multiplied side by side, in one register on any 64-bit processor. A sum
/// over taps needs this spelt out: a compiler may not reorder it, and vectorises four plain sums poorly.
#if defined(__GNUC__)
using FourFloats = float __attribute__((vector_size(4 * sizeof(float))));
#else
struct FourFloats {
    float mLanes[4];

    float operator[](int inLane) const { return mLanes[inLane]; }

    FourFloats operator+(const FourFloats& inOther) const
    {
        return {
            mLanes[0] + inOther[0], mLanes[1] + inOther[1], mLanes[2] + inOther[2], mLanes[3] + inOther[3]};
    }

    FourFloats operator*(const FourFloats& inOther) const
    {
        return {
            mLanes[0] * inOther[0], mLanes[1] * inOther[1], mLanes[2] * inOther[2], mLanes[3] * inOther[3]};
    }
};
#endif

inline FourFloats FourOf(float inValue)
{
    return FourFloats{inValue, inValue, inValue, inValue};
}

/// Needs no alignment.
inline FourFloats LoadFour(const float* inFloats)
{
    FourFloats four;
    std::memcpy(&four, inFloats, sizeof four);
    return four;
}

inline float SumOf(FourFloats inFour)
{
    const FourFloats halves = inFour + FourFloats{inFour[2], inFour[3], inFour[2], inFour[3]};
    return halves[0] + halves[1];
}

} // namespace Cx
