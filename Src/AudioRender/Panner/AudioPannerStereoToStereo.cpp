/*
 * Balances a stereo signal by copying the near side and scaling the far one. `Pan` sets the law
 * from the parameter before anything else, because the unity test, the far side and its gain are
 * all read from it.
 */
#include "AudioRender/Panner/AudioPannerStereoToStereo.h"

#include "SampleBuffers/SampleLoops.h"

namespace Cx {

Result AudioPannerStereoToStereo::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    bool inLiveFlag, const AudioParameterList& inParams)
{
    KELO_EXPECTS(inParams.size() == 1, R"(..\..\Src\AudioRender\Panner\AudioPannerStereoToStereo)",
        "Cx::AudioPannerStereoToStereo::Init", 80);
    return InitPanner(
        inContext, inRate, Vq::kAudioChannelType_Stereo, Vq::kAudioChannelType_Stereo, inLiveFlag, inParams);
}

void AudioPannerStereoToStereo::Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    const unsigned frames = inBuffer.GetBufferSize();
    mLaw.Set(GetParameterValue(0, kPanCentre));
    // With nothing to fade, both channels are copied at once.
    if (mLaw.IsUnity())
        return outBuffer.CopyFrom(inBuffer, frames);

    const unsigned farSide = mLaw.GetFarSide();
    // The sides are channels 0 and 1, so if the left (0) is far, the right is 1 - 0 = 1.
    const unsigned nearSide = 1 - farSide;
    if (mLaw.GetFarGain() == 0.0f) {
        outBuffer.ZeroChannel(farSide, frames);
    } else {
        SampleLoops::Scale(inBuffer[farSide], mLaw.GetFarGain(), outBuffer[farSide], frames);
        // The samples were written through a plain pointer, so the channel's silence mark is
        // cleared separately.
        outBuffer.SetChannelNoLongerZero(farSide);
    }
    outBuffer.CopyChannel(inBuffer, nearSide, nearSide);
}

} // namespace Cx
