#pragma once

#include "AudioRender/Panner/PanAngles.h"

namespace Cx {

/// Where a signal is placed in 5.1. Each value runs from 0 to 1.
struct SurroundPosition {
    float mPan = kPanCentre;
    float mFrontRear = 0.0f;
    float mCentre = 0.0f;

    bool operator==(const SurroundPosition&) const = default;
};

struct SurroundGains {
    float mFrontLeft;
    float mFrontRight;
    float mCentre;
    float mSurroundLeft;
    float mSurroundRight;
    float mLfeLeftWeight = 0.0f; ///< of a stereo input in the LFE feed
    float mLfeRightWeight = 0.0f;
};

/// The terms that the mono and the stereo law have in common.
class SurroundLaw {
public:
    explicit SurroundLaw(const SurroundPosition& inPosition);

    /// The gain of a front side, from its share of the signal, 0 to 1, when there is no centre channel.
    /// As the centre opens, the side keeps only what is panned beyond the middle towards it.
    float GetFrontLeftGain(float inShare) const { return GetFrontGain(inShare, mPan); }
    float GetFrontRightGain(float inShare) const { return GetFrontGain(inShare, 1.0f - mPan); }

    float GetCentreGain() const { return mMiddle * mFrontRear.mFirst * mCentre; }

    /// The gain of the surround pair as a whole.
    float GetRearGain() const { return mFrontRear.mSecond; }

    /// sin(pi pan): 1 in the middle, and 0 at either edge.
    float GetMiddle() const { return mMiddle; }

private:
    float GetFrontGain(float inShare, float inDistance) const;

    float mPan;
    float mMiddle;
    Crossfade mFrontRear;
    float mSides;
    float mCentre;
};

} // namespace Cx
