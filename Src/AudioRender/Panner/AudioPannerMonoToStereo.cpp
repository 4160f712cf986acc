/*
 * Splits a mono signal into left and right at constant power. `Pan` reads the parameter for each
 * block and calls `SetPan` only when the value differs from the cached one. It then copies the
 * input if the pan is hard to one side, and scales it twice otherwise.
 */
#include "AudioRender/Panner/AudioPannerMonoToStereo.h"

#include "SampleBuffers/SampleLoops.h"

namespace Cx {

Result AudioPannerMonoToStereo::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    bool inLiveFlag, const AudioParameterList& inParams)
{
    KELO_EXPECTS(inParams.size() == 1, R"(..\..\Src\AudioRender\Panner\AudioPannerMonoToStereo)",
        "Cx::AudioPannerMonoToStereo::Init", 83);
    return InitPanner(
        inContext, inRate, Vq::kAudioChannelType_Mono, Vq::kAudioChannelType_Stereo, inLiveFlag, inParams);
}

void AudioPannerMonoToStereo::SetPan(float inPan)
{
    // The cosine of the float nearest to a quarter turn is not quite 0.
    const Crossfade gains(inPan);
    // At hard right the second gain is exactly 1, which makes it the test for forcing the first to
    // an exact 0.
    mLeftGain = gains.mSecond == 1.0f ? 0.0f : gains.mFirst;
    mRightGain = gains.mSecond;
    mCachedPan = inPan;
}

void AudioPannerMonoToStereo::Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    if (const float pan = GetParameterValue(0, kPanCentre); pan != mCachedPan)
        SetPan(pan);

    const unsigned frames = inBuffer.GetBufferSize();
    // A pan of 1 gives gains of 0 and 1, so the right is a plain copy and the left is silent. A
    // pan of 0 gives the reverse, and 0.5 gives about 0.707 on both sides, which takes the scaling
    // branch.
    if (mRightGain == 1.0f) {
        outBuffer.ZeroChannel(kChannel_Left, frames);
        outBuffer.CopyChannel(inBuffer, 0, kChannel_Right);
        outBuffer.SetChannelNoLongerZero(kChannel_Right);
    } else if (mRightGain == 0.0f) {
        outBuffer.CopyChannel(inBuffer, 0, kChannel_Left);
        outBuffer.ZeroChannel(kChannel_Right, frames);
    } else {
        // The squares of the two gains add up to 1, so the total power does not depend on the pan.
        SampleLoops::Scale(inBuffer[0], mLeftGain, outBuffer[kChannel_Left], frames);
        SampleLoops::Scale(inBuffer[0], mRightGain, outBuffer[kChannel_Right], frames);
        outBuffer.NoLongerZero();
    }
}

} // namespace Cx
