/*
 * Turns a position into the terms from which the front, centre and rear gains are built.
 */
#include "AudioRender/Panner/SurroundLaw.h"

#include <algorithm>

namespace Cx {

SurroundLaw::SurroundLaw(const SurroundPosition& inPosition)
    : mPan(inPosition.mPan)
    // Two forms of one curve, which round differently.
    , mMiddle(mPan > kPanCentre ? static_cast<float>(std::cos((mPan - 0.5) * kHalfTurn))
                                : std::sin(mPan * Vq::kPi))
    , mFrontRear(inPosition.mFrontRear)
    , mSides(static_cast<float>(std::cos(inPosition.mCentre * kQuarterTurn)))
    , mCentre(static_cast<float>(std::sin(inPosition.mCentre * kQuarterTurn)))
{
}

float SurroundLaw::GetFrontGain(float inShare, float inDistance) const
{
    // With the centre fully open and a pan of 0.25, the left keeps 0.5 and gets sin(pi/4), about
    // 0.707, before the front-rear factor; the right keeps 0.
    const float kept = std::max(1.0f - inDistance * 2.0f, 0.0f);
    const float share = (inShare - kept) * mSides + kept;
    return static_cast<float>(std::sin(share * kQuarterTurn)) * mFrontRear.mFirst;
}

} // namespace Cx
