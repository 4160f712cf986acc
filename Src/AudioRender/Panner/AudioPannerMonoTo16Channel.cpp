#include "AudioRender/Panner/AudioPannerMonoTo16Channel.h"

namespace Cx {

namespace {

const auto kBufferName = ImmutableString::CreateStatic("AudioPannerMonoTo16Channel");

/// Wherever the first input feeds the left of a pair, lets it feed the right too.
AudioChannelMatrix WidenToPairs(const AudioChannelMatrix& inMatrix)
{
    AudioChannelMatrix widened = inMatrix;
    if (!inMatrix.empty()) {
        for (const std::uint64_t output : inMatrix.begin()->second) {
            if (output % 2 == 0)
                widened.begin()->second.insert(output + 1);
        }
    }
    return widened;
}

} // namespace

Result AudioPannerMonoTo16Channel::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    int inNumChannels, const AudioChannelMatrix& inMatrix, bool inLiveFlag,
    const AudioParameterList& inParams)
{
    const Result result = InitMultichannel(inContext, inRate, Vq::kAudioChannelType_Mono, inNumChannels,
        WidenToPairs(inMatrix), inLiveFlag, inParams);
    return ReserveScratch(result, kBufferName);
}

} // namespace Cx
