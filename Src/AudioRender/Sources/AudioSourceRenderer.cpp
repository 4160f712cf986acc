/*
 * Reads a buffered source either straight into the output or by way of a buffer from which one
 * channel is picked. Init settles which of the two applies. CopyFrom takes over the source and the
 * buffer slot, so nothing is reserved again.
 */
#include "AudioRender/Sources/AudioSourceRenderer.h"

namespace Cx {

namespace {

const auto kAudioSourceRendererBufferName = ImmutableString::CreateStatic("AudioSourceRenderer");

} // namespace

Result AudioSourceRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IBufferedAudioSource>& inSource, Vq::AudioChannelType inChannelType,
    int inChannelIndex)
{
    // The base has to take the channel index before PicksChannel is asked below.
    const Result result = AudioLeafMixin::Init(inContext, inRate, inChannelIndex, inSource != nullptr);
    mSource = inSource;
    mOutputType = PicksChannel() ? Vq::kAudioChannelType_Mono : inChannelType;
    // The buffer has the source's width, not the output's: picking from stereo reserves 2 channels
    // while mOutputType gives 1.
    if (PicksChannel())
        mPickBuffer = ReserveTempBuffer(
            ChannelCountForType(inChannelType), GetMaxBufferSize(), kAudioSourceRendererBufferName);
    return result;
}

void AudioSourceRenderer::CopyFrom(const AudioSourceRenderer& inOther)
{
    AudioLeafMixin::CopyFrom(inOther);
    mSource = inOther.mSource;
    mOutputType = inOther.mOutputType;
    mPickBuffer = inOther.mPickBuffer;
}

void AudioSourceRenderer::ReadSource(TickTime inStart, AudioBuffer& outBuffer)
{
    mSource->ReadAudio(&inStart, outBuffer, !GetIsRealtime());
}

void AudioSourceRenderer::PrefetchSource(TickTime inStart, unsigned inFrames, bool)
{
    mSource->Prefetch(&inStart, inFrames);
}

} // namespace Cx
