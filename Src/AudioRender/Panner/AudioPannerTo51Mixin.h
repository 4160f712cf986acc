#pragma once

#include "AudioRender/Panner/AudioPanner.h"
#include "AudioRender/Panner/LfeFilter.h"
#include "AudioRender/Panner/SurroundLaw.h"
#include "SampleBuffers/SampleLoops.h"

namespace Cx {

/// The base of the two panners that place a signal in 5.1. `Self` brings its law, as `ComputeGains`.
template <class Self>
class AudioPannerTo51Mixin : public AudioPanner<Self, ParameterOwnerMixin> {
public:
    bool IsStateful() final { return true; }

    /// The rate is the original's, whichever one `Clone` was given.
    void CopySettings(const Self&) { mLfeFilter = LfeFilter(this->GetFrameRate()); }

protected:
    Result InitTo51(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        Vq::AudioChannelType inInputType, bool inLiveFlag, const AudioParameterList& inParams)
    {
        mLfeFilter = LfeFilter(inRate);
        return this->InitPanner(
            inContext, inRate, inInputType, Vq::kAudioChannelType_51, inLiveFlag, inParams);
    }

    SurroundGains UpdateGains()
    {
        const SurroundPosition position{this->GetParameterValue(kPanIndex, kPanCentre),
            this->GetParameterValue(kFrontRearIndex, 0.0f), this->GetParameterValue(kCentreIndex, 0.0f)};
        if (position != mCachedPosition) {
            mCachedPosition = position;
            mGains = Self::ComputeGains(position);
        }
        return mGains;
    }

    /// Writes the front pair and the surround pair.
    void PanSides(const float* inLeft, const float* inRight, AudioBuffer& outBuffer) const
    {
        const unsigned frames = outBuffer.GetBufferSize();
        SampleLoops::Scale(inLeft, mGains.mFrontLeft, outBuffer[kChannel_Left], frames);
        SampleLoops::Scale(inRight, mGains.mFrontRight, outBuffer[kChannel_Right], frames);
        SampleLoops::Scale(inLeft, mGains.mSurroundLeft, outBuffer[kChannel_LeftSurround], frames);
        SampleLoops::Scale(inRight, mGains.mSurroundRight, outBuffer[kChannel_RightSurround], frames);
    }

    /// The feed may be the output's own LFE channel.
    void FilterLfe(const float* inFeed, AudioBuffer& outBuffer)
    {
        const float level = this->GetParameterValue(kLfeLevelIndex, 0.0f);
        mLfeFilter.Process(inFeed, level, outBuffer[kChannel_Lfe], outBuffer.GetBufferSize());
    }

private:
    enum ParameterIndex { kPanIndex, kFrontRearIndex, kCentreIndex, kLfeLevelIndex };

    SurroundPosition mCachedPosition{.mPan = kNoPan};
    SurroundGains mGains = Self::ComputeGains({});
    LfeFilter mLfeFilter;
};

} // namespace Cx
