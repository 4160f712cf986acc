/*
 * Spreads one mono channel over 5.1. `ComputeGains` turns a surround position into gains. `Pan`
 * gets the current gains from `UpdateGains` before it writes anything, then fills the sides, the
 * centre and the LFE in turn.
 */
#include "AudioRender/Panner/AudioPannerMonoTo51.h"

namespace Cx {

Result AudioPannerMonoTo51::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    bool inLiveFlag, const AudioParameterList& inParams)
{
    KELO_EXPECTS(inParams.size() == 4, R"(..\..\Src\AudioRender\Panner\AudioPannerMonoTo51)",
        "Cx::AudioPannerMonoTo51::Init", 95);
    return InitTo51(inContext, inRate, Vq::kAudioChannelType_Mono, inLiveFlag, inParams);
}

// Each pair is a pan of constant power.
SurroundGains AudioPannerMonoTo51::ComputeGains(const SurroundPosition& inPosition)
{
    const SurroundLaw law(inPosition);
    // At the centre both factors are about 0.707, so the surrounds each get 0.707 of the rear
    // gain, and their powers add up to the square of that gain.
    const Crossfade leftRight(inPosition.mPan);
    return {.mFrontLeft = law.GetFrontLeftGain(1.0f - inPosition.mPan),
        .mFrontRight = law.GetFrontRightGain(inPosition.mPan),
        .mCentre = law.GetCentreGain(),
        .mSurroundLeft = leftRight.mFirst * law.GetRearGain(),
        .mSurroundRight = leftRight.mSecond * law.GetRearGain()};
}

void AudioPannerMonoTo51::Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    const SurroundGains gains = UpdateGains();
    const float* mono = inBuffer[0];
    // The one signal serves as both left and right, so the sides differ by their gains alone.
    PanSides(mono, mono, outBuffer);
    SampleLoops::Scale(mono, gains.mCentre, outBuffer[kChannel_Centre], inBuffer.GetBufferSize());
    // The filter takes the unscaled input. With a single source there is nothing to weigh, so
    // `ComputeGains` sets no LFE weights.
    FilterLfe(mono, outBuffer);
    outBuffer.NoLongerZero();
}

} // namespace Cx
