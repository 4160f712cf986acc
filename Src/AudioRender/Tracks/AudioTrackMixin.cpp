#include "AudioRender/Tracks/AudioTrackMixin.h"

#include "SampleBuffers/BufferOperations.h"

namespace Cx {

Result AudioTrackMixin::Init(
    const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, const AudioTrackInputs& inInputs)
{
    const Result result = FixedLayoutGeneratorMixin::Init(inContext, inRate, inInputs.mLayout);
    mMute = ShareIfLive(inInputs.mMute);
    mChain = ProcessorChain(inInputs.mProcessors, inInputs.mPanner);
    mGrid = ParameterGrid(GetParameterBlockSize());
    return RefuseIfTooWide(result, mChain.GetPanner().GetPanProcessorChannelCount());
}

Result AudioTrackMixin::Complete(Result inResult, const ObjectKey& inKey, unsigned inNumSignalChannels)
{
    const PannerSlot& panner = mChain.GetPanner();
    InitProcessDelays(mChain.CountSends(), GetMaxBufferSize(), inNumSignalChannels,
        panner.IsPassThrough() ? inNumSignalChannels : panner.GetNumOutputChannels());

    const Result result = RefuseIfTooWide(inResult, inNumSignalChannels);
    if (!Failed(result))
        GetConstructor().GetCachedGenerators().Register(inKey, InterfaceRef<ICachedAudioGenerator>(this));
    return result;
}

void AudioTrackMixin::CopyStages(const AudioTrackMixin& inOther)
{
    FixedLayoutGeneratorMixin::CopyFrom(inOther);
    mMute = Freeze(inOther.mMute);
    mChain = inOther.mChain.Clone(*this);
    mGrid = ParameterGrid(GetParameterBlockSize());
    CopyProcessDelays(inOther);
    InitCache(inOther.mCache.GetNumChannels());
}

void AudioTrackMixin::InitCache(unsigned inNumChannels)
{
    mCache.Init(BufferWidth(inNumChannels), GetMaxBufferSize());
    mCache.Zero();
}

unsigned AudioTrackMixin::GetNumOutputChannels()
{
    return mChain.GetPanner().Get() ? mChain.GetPanner().GetNumOutputChannels() : GetNumChannels();
}

void AudioTrackMixin::RenderToCache(unsigned inFrames, const TickTime& inStart, bool inReverse)
{
    if (!KELO_EXPECTS(inFrames <= mCache.GetAllocatedSize())) {
        mChain.StartSendCycles();
        return mCache.Zero();
    }
    mCache.SetUseSize(inFrames);
    try {
        GetAudio(inStart, mCache, inReverse);
    } catch (...) {
        // Whatever threw may have written samples and not yet cleared their flags.
        mCache.NoLongerZero();
        mCache.Zero();
        throw;
    }
}

void AudioTrackMixin::AddCachedAudio(AudioBuffer& ioBuffer)
{
    if (!HasSilentCache())
        MixAvailableFrames(mCache, ioBuffer);
}

void AudioTrackMixin::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    mChain.CollectPannerParameters(ioParameters);
    mChain.CollectProcessorParameters(ioParameters);
}

} // namespace Cx
