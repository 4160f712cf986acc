#include "AudioRender/Tracks/AudioMixTrackRenderer.h"

#include <algorithm>

namespace Cx {

namespace {

const auto kAudioMixTrackRendererBufferName = ImmutableString::CreateStatic("AudioMixTrackRenderer");

} // namespace

Result AudioMixTrackRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IAudioGenerator>& inInput, const AudioTrackInputs& inInputs)
{
    const Result result = AudioTrackMixin::Init(inContext, inRate, inInputs);
    mChain.GetPanner().Require();
    mInput = inInput;
    InitCache(mChain.GetPanner().GetPanProcessorChannelCount());
    mScratch = ReserveTempBuffer(std::max(GetNumChannels(), GetNumSignalChannels()), GetMaxBufferSize(),
        kAudioMixTrackRendererBufferName);
    return Complete(result, inInputs.mKey, GetNumSignalChannels());
}

void AudioMixTrackRenderer::CopyFrom(const AudioMixTrackRenderer& inOther)
{
    mInput = inOther.mInput->Clone();
    CopyStages(inOther);
    mScratch = inOther.mScratch;
}

unsigned AudioMixTrackRenderer::GetNumSignalChannels()
{
    const PannerSlot& panner = mChain.GetPanner();
    return panner.IsPassThrough() ? GetNumChannels() : panner.GetNumInputChannels();
}

void AudioMixTrackRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    mInput->Prefetch(inRange, inSynchronous);
}

void AudioMixTrackRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    mChain.StartSendCycles();
    if (!AcceptsPull(outBuffer))
        return;

    ChainPass pass(mChain, GetNumSignalChannels(), mScratch, outBuffer);
    if (!IsMuted())
        mInput->GetAudio(inStart, pass.GetSignal(), inReverse);

    // The clock runs forwards in a reversed block too, and the sends go without their delays.
    ParameterClock clock{inStart, GetFrameRate()};
    RunChain(pass, clock, inReverse, [&](unsigned inFrames) { pass.Run(inFrames); });
    DelayAndMute(outBuffer);
}

void AudioMixTrackRenderer::AddCachedAudio(AudioBuffer& ioBuffer)
{
    AudioTrackMixin::AddCachedAudio(ioBuffer);
    if (!HasSilentCache())
        ioBuffer.NoLongerZero();
}

} // namespace Cx
