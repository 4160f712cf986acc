/*
 * Routes the input by the host's matrix into a leased scratch buffer, and balances the pairs from
 * there into the output. A derived `Init` first sets the sides and the matrix through the base,
 * and then ends with `ReserveScratch`, which sizes the scratch by the output's channel count.
 * `Pan` depends on that slot and on the output mask that the base derives from the matrix.
 */
#pragma once

#include "AudioRender/Panner/AudioPannerDirectChannelAssignmentBase.h"
#include "AudioRender/Panner/BalanceLaw.h"

namespace Cx {

/// The base of the panners that route into up to 32 channels, and then balance the pairs.
///
///     input  --matrix-->  scratch  --balance-->  output
template <class Self>
class AudioPannerBalancedRoutingMixin
    : public AudioPannerDirectChannelAssignmentBase<Self, ParameterOwnerMixin> {
public:
    // Hides the base's version, so it has to copy the matrix as well. `CopyFrom` sets the sides
    // before it calls this, as `SetAssignment` requires.
    void CopySettings(const Self& inOther)
    {
        this->SetAssignment(inOther.mInputChannelAssignment);
        // The clone takes over the original's slot and reserves none itself.
        mScratch = inOther.mScratch;
    }

    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
    {
        if (!this->AcceptsBlock(outBuffer))
            return;
        // The lease lasts until `Pan` returns, so the routed samples stay available while the
        // balance reads them.
        const StackAudioBufferLease routed(*mScratch, outBuffer.GetBufferSize());
        this->RouteChannels(inBuffer, routed.GetBuffer());
        // The balance is given the mask of assigned channels, so whatever lies outside it is
        // silenced here.
        ZeroUnassignedChannels(outBuffer);
        ApplyChannelPairBalance(routed.GetBuffer(), this->GetParameterValue(0, kPanCentre), outBuffer, mLaw,
            this->mOutputChannelMask);
    }

protected:
    /// Ends an `Init` that has come to `inResult`.
    Result ReserveScratch(Result inResult, const ImmutableString& inName)
    {
        // After a failure nothing is reserved, and the caller gets the same result back.
        if (!Failed(inResult))
            mScratch
                = this->ReserveTempBuffer(this->GetNumOutputChannels(), this->GetMaxBufferSize(), inName);
        return inResult;
    }

private:
    void ZeroUnassignedChannels(AudioBuffer& outBuffer)
    {
        for (unsigned channel = 0; channel < outBuffer.GetNumChannels(); ++channel) {
            // With 4 output channels, a mask of channels 0 and 1 and a buffer of 8, channels 2 to
            // 7 are silenced. A mask bit at or above the output side's count does not spare its
            // channel.
            if (channel >= this->GetNumOutputChannels() || !this->mOutputChannelMask.Test(channel))
                outBuffer.ZeroChannel(channel, outBuffer.GetBufferSize());
        }
    }

    TempBufferSlot mScratch = nullptr;
    BalanceLaw mLaw;
};

} // namespace Cx
