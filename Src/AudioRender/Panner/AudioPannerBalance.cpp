/*
 * Balances the channel pairs directly from input to output: `Pan` first silences the output
 * channels that the input lacks, then hands the parameter's value and the law to
 * `ApplyChannelPairBalance`.
 */
#include "AudioRender/Panner/AudioPannerBalance.h"

#include "SampleBuffers/BufferOperations.h"

namespace Cx {

namespace {

// Leaves no channel out, unlike the routing panners, which pass on the mask of the channels their
// matrix feeds.
constexpr auto kAllChannelsMask = AudioBuffer::Flags::Lowest(kMaxAudioBufferChannels);

} // namespace

Result AudioPannerBalance::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    bool inLiveFlag, const AudioParameterList& inParams)
{
    // The parameter at index 0 is the balance that `Pan` reads for each block.
    KELO_EXPECTS(inParams.size() == 1, R"(..\..\Src\AudioRender\Panner\AudioPannerBalance)",
        "Cx::AudioPannerBalance::Init", 74);
    return InitPanner(inContext, inRate, Vq::kAudioChannelType_16Channel, Vq::kAudioChannelType_16Channel,
        inLiveFlag, inParams);
}

void AudioPannerBalance::Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    // In a send, the input is only as wide as the track.
    ZeroChannelsFrom(inBuffer.GetNumChannels(), outBuffer);
    ApplyChannelPairBalance(inBuffer, GetParameterValue(0, kPanCentre), outBuffer, mLaw, kAllChannelsMask);
}

} // namespace Cx
