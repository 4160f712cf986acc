/*
 * Sets up the routing and balancing of a stereo input; the work on the blocks is all in the base
 * classes.
 */
#include "AudioRender/Panner/AudioPannerStereoTo16Channel.h"

namespace Cx {

namespace {

const auto kBufferName = ImmutableString::CreateStatic("AudioPannerStereoTo16Channel");

} // namespace

Result AudioPannerStereoTo16Channel::Init(const InterfaceRef<IAudioRenderContext>& inContext,
    FrameRate inRate, int inNumChannels, const AudioChannelMatrix& inMatrix, bool inLiveFlag,
    const AudioParameterList& inParams)
{
    const Result result = InitMultichannel(
        inContext, inRate, Vq::kAudioChannelType_Stereo, inNumChannels, inMatrix, inLiveFlag, inParams);
    // Comes last because the scratch takes its channel count from the output side that
    // `InitMultichannel` sets.
    return ReserveScratch(result, kBufferName);
}

} // namespace Cx
