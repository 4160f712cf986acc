#pragma once

#include "AudioRender/Panner/PanAngles.h"

#include <Cantrix/AudioBuffer.h>

namespace Cx {

/// The sine balance: the near side passes unchanged, and the far side fades from 1 at the centre to 0.
class BalanceLaw {
public:
    void Set(float inBalance)
    {
        if (inBalance != mCachedBalance)
            Compute(inBalance);
    }

    /// Whether both sides pass unchanged. If so, there is no far side.
    bool IsUnity() const { return mUnity; }

    /// 0 for the left, 1 for the right.
    unsigned GetFarSide() const { return mScaleRight ? 1 : 0; }
    float GetFarGain() const { return mFarGain; }

private:
    void Compute(float inBalance);

    float mCachedBalance = kNoPan;
    float mFarGain = 1.0f;
    bool mScaleRight = false;
    bool mUnity = true;
};

/// Balances the even channels against the odd ones, from one buffer into another of the same use size.
/// The channels in the mask end up flagged as sounding. The others are zeroed at the centre, but away from it
/// they are left alone, as are those that the input lacks.
void ApplyChannelPairBalance(const AudioBuffer& inBuffer, float inBalance, AudioBuffer& outBuffer,
    BalanceLaw& ioLaw, const AudioBuffer::Flags& inChannels);

} // namespace Cx
