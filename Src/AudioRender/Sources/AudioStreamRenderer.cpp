/*
 * Reads a host stream, choosing for each block between silence, the asynchronous reader and the
 * plain one. SetSource derives the optional interfaces, and ReadSource and PrefetchSource branch
 * on which of them exist. Picking a channel needs a buffer as wide as the stream, which Init
 * reserves and GetPickBuffer checks against the present width.
 */
#include "AudioRender/Sources/AudioStreamRenderer.h"

#include <Cantrix/AudioPrefetch.h>

namespace Cx {

namespace {

const auto kAudioStreamRendererBufferName = ImmutableString::CreateStatic("AudioStreamRenderer");

} // namespace

Result AudioStreamRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IAudioSource>& inSource, int inChannelIndex)
{
    const Result result = AudioLeafMixin::Init(inContext, inRate, inChannelIndex, inSource != nullptr);
    SetSource(inSource);
    if (PicksChannel() && mSource) {
        mNumPickBufferChannels = mSource->GetNumChannels();
        if (mNumPickBufferChannels > kMaxAudioBufferChannels)
            return kResult_Unsupported;
        mPickBuffer
            = ReserveTempBuffer(mNumPickBufferChannels, GetMaxBufferSize(), kAudioStreamRendererBufferName);
    }
    return result;
}

void AudioStreamRenderer::CopyFrom(const AudioStreamRenderer& inOther)
{
    AudioLeafMixin::CopyFrom(inOther);
    SetSource(inOther.mSource);
    mPickBuffer = inOther.mPickBuffer;
    mNumPickBufferChannels = inOther.mNumPickBufferChannels;
}

// Sets all three references together, so that they cannot describe different sources. A source
// without an optional interface leaves that reference empty.
void AudioStreamRenderer::SetSource(const InterfaceRef<IAudioSource>& inSource)
{
    mSource = inSource;
    mAsyncSource = InterfaceRef<IAsyncAudioSource>(inSource);
    mAvailability = InterfaceRef<IAudioSourceAvailability>(inSource);
}

unsigned AudioStreamRenderer::GetNumChannels()
{
    return IsMono() ? 1 : mSource->GetNumChannels();
}

AudioChannelLayout AudioStreamRenderer::GetChannelLayout()
{
    return IsMono() ? kelomediatypes::CreateMonoChannelLayout() : mSource->GetChannelLayout();
}

TempBufferSlot AudioStreamRenderer::GetPickBuffer()
{
    // A stream that has changed its channel count must not be handed a buffer of the old one.
    const unsigned channels = mSource->GetNumChannels();
    // If 2 channels were reserved and the stream now reports 6, the buffer is looked up for 6
    // instead.
    return channels == mNumPickBufferChannels ? mPickBuffer
                                              : FindTempBuffer(channels, kAudioStreamRendererBufferName);
}

void AudioStreamRenderer::ReadSource(TickTime inStart, AudioBuffer& outBuffer)
{
    // Only the block's start is compared. If a growing stream has audio up to frame 1000, a block
    // from 1000 is silent, while one from 900 is still read even if it runs past the end.
    if (mAvailability && !mAvailability->IsComplete(true) && inStart >= mAvailability->GetAvailableEnd())
        outBuffer.Zero();
    else if (mAsyncSource && GetIsRealtime())
        mAsyncSource->ReadAudio(inStart, outBuffer);
    else
        mSource->ReadAudio(outBuffer, inStart, false);
}

void AudioStreamRenderer::PrefetchSource(TickTime inStart, unsigned inFrames, bool inSynchronous)
{
    if (!mAsyncSource)
        return;
    constexpr bool kCanExpire = false;
    if (inSynchronous)
        mAsyncSource->Prefetch(&inStart, inFrames);
    else
        AudioPrefetch::PrefetchAudio(mAsyncSource, inStart, inFrames, kCanExpire, nullptr);
}

} // namespace Cx
