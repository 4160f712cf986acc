/*
 * Spreads a stereo signal over 5.1. `ComputeGains` derives gains from a surround position, and
 * `Pan` gets the current ones from `UpdateGains`. The sides go through `PanSides`, while the
 * centre and the LFE are mixed here, sample by sample, before the LFE is filtered.
 */
#include "AudioRender/Panner/AudioPannerStereoTo51.h"

namespace Cx {

Result AudioPannerStereoTo51::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    bool inLiveFlag, const AudioParameterList& inParams)
{
    KELO_EXPECTS(inParams.size() == 4, R"(..\..\Src\AudioRender\Panner\AudioPannerStereoTo51)",
        "Cx::AudioPannerStereoTo51::Init", 93);
    return InitTo51(inContext, inRate, Vq::kAudioChannelType_Stereo, inLiveFlag, inParams);
}

// Each pair is a balance: the near side keeps its full gain, and the far side fades.
SurroundGains AudioPannerStereoTo51::ComputeGains(const SurroundPosition& inPosition)
{
    const SurroundLaw law(inPosition);
    const float pan = inPosition.mPan;
    const float nearRear = law.GetRearGain();
    // A pan above the centre makes the left the far side; at the centre or below it, the right
    // takes this gain.
    const float farRear = law.GetMiddle() * nearRear;
    // The LFE weighs its two inputs at constant power, about 0.707 each at the centre.
    const Crossfade lfe(pan);
    // At a pan of 0.75 the left factor is 0.25 * 2 = 0.5, and the right one is 1.5, capped to 1.
    // At 0.5 both are 1, so neither front side fades.
    return {.mFrontLeft = law.GetFrontLeftGain(std::min((1.0f - pan) * 2.0f, 1.0f)),
        .mFrontRight = law.GetFrontRightGain(std::min(pan * 2.0f, 1.0f)),
        .mCentre = law.GetCentreGain() * 0.5f,
        .mSurroundLeft = pan > kPanCentre ? farRear : nearRear,
        .mSurroundRight = pan > kPanCentre ? nearRear : farRear,
        .mLfeLeftWeight = lfe.mFirst,
        .mLfeRightWeight = lfe.mSecond};
}

void AudioPannerStereoTo51::Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    const SurroundGains gains = UpdateGains();
    const float* left = inBuffer[kChannel_Left];
    const float* right = inBuffer[kChannel_Right];
    PanSides(left, right, outBuffer);

    float* centre = outBuffer[kChannel_Centre];
    float* lfe = outBuffer[kChannel_Lfe];
    for (std::size_t i = 0; i < inBuffer.GetBufferSize(); ++i) {
        // `ComputeGains` has halved the centre gain, which turns the sum into an average: with a
        // law gain of 1, two inputs of 0.8 give 1.6 * 0.5 = 0.8.
        centre[i] = (left[i] + right[i]) * gains.mCentre;
        lfe[i] = right[i] * gains.mLfeRightWeight + left[i] * gains.mLfeLeftWeight;
    }
    // The output's own LFE channel holds the unfiltered mix and is the filter's source, so the
    // loop has to be finished first.
    FilterLfe(lfe, outBuffer);
    outBuffer.NoLongerZero();
}

} // namespace Cx
