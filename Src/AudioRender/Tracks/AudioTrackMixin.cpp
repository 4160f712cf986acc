/*
 * Sets up what follows a track's signal, renders blocks directly or into a cache, and cuts a block
 * where a loop wrap shifts the track's time. A derived track calls Init first and Complete once
 * its signal width is known, and it supplies RenderPart, to which both GetAudio and RenderBlock
 * lead. The cached variants run those same two with the cache as their output, and AddCachedPart
 * later mixes a stretch of it into another buffer. Send cycles start once for a block, however
 * many parts it has.
 */
#include "AudioRender/Tracks/AudioTrackMixin.h"

#include "SampleBuffers/BufferOperations.h"

#include <span>

namespace Cx {

namespace {

/// Lets a track pass the host's pending ranges on in the first part of a block, and in no other.
class PendingForOnePart {
public:
    explicit PendingForOnePart(Prefetcher& ioPrefetcher)
        : mPending(ioPrefetcher.mPending)
        , mWasPending(mPending)
    {
    }
    PendingForOnePart(const PendingForOnePart&) = delete;
    PendingForOnePart& operator=(const PendingForOnePart&) = delete;
    // Puts the flag back even when a part throws, so that whatever reads the prefetcher next finds
    // it as it was before the block.
    ~PendingForOnePart() { mPending = mWasPending; }

    void EndPart() { mPending = false; }

private:
    bool& mPending;
    const bool mWasPending;
};

} // namespace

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
    // The last width is that of what leaves the chain: the panner's outputs, or the signal itself
    // where the panner passes it through.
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
    // Made anew, so the copy does not take over a phase that the original had reached within an
    // automation interval.
    mGrid = ParameterGrid(GetParameterBlockSize());
    CopyProcessDelays(inOther);
    // Only the width is taken over. The copy starts with a silent cache, whatever the original
    // last rendered.
    InitCache(inOther.mCache.GetNumChannels());
}

void AudioTrackMixin::InitCache(unsigned inNumChannels)
{
    mCache.Init(BufferWidth(inNumChannels), GetMaxBufferSize());
    // An inlet that adds this track before its first render gets silence.
    mCache.Zero();
}

unsigned AudioTrackMixin::GetNumOutputChannels()
{
    return mChain.GetPanner().Get() ? mChain.GetPanner().GetNumOutputChannels() : GetNumChannels();
}

void AudioTrackMixin::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    mChain.StartSendCycles();
    RenderPart(inStart, outBuffer, inReverse);
}

void AudioTrackMixin::RenderToCache(unsigned inFrames, const TickTime& inStart, bool inReverse)
{
    RenderIntoCache(inFrames, [&] { GetAudio(inStart, mCache, inReverse); });
}

void AudioTrackMixin::RenderBlock(
    TickTime inStart, AudioBuffer& outBuffer, bool inReverse, const LoopWrap& inWrap)
{
    mChain.StartSendCycles();
    const unsigned frames = outBuffer.GetBufferSize();
    // A next cut at the end of the block means that the shift is constant, so the shift at the
    // start holds for all of it. mPart keeps its default, which stands for a whole block.
    if (inWrap.GetNextCut(inStart, 0, frames) == frames) [[likely]]
        return RenderPart(inStart + inWrap.GetShiftAt(inStart), outBuffer, inReverse);

    // GetPart must describe a whole block again once this method is left, by an exception too.
    struct Reset {
        BlockPart& mPart;
        ~Reset() { mPart = {}; }
    } reset{mPart};
    const FrameRate rate = GetFrameRate();
    PendingForOnePart pending(GetPrefetcher());
    bool startsBlock = true;
    RenderInParts(inStart, outBuffer, inReverse, rate, std::span(&inWrap, 1),
        [&](TickTime inPartStart, AudioBuffer& ioPart) {
            const auto first = static_cast<unsigned>((inPartStart - inStart).ToFrame64(rate));
            // Forward, the distance from the block's start is the offset. In reverse, the part
            // nearest the start lies at the end of the buffer: of 512 frames, a part of 200 at
            // distance 0 gets 512 - 0 - 200 = 312, and the remaining 312 at distance 200 get 0.
            const unsigned offset = inReverse ? frames - first - ioPart.GetBufferSize() : first;
            mPart = {offset, std::exchange(startsBlock, false)};
            RenderPart(inPartStart + inWrap.GetShiftAt(inPartStart), ioPart, inReverse);
            pending.EndPart();
        });
}

void AudioTrackMixin::RenderBlockToCache(
    unsigned inFrames, TickTime inStart, bool inReverse, const LoopWrap& inWrap)
{
    RenderIntoCache(inFrames, [&] { RenderBlock(inStart, mCache, inReverse, inWrap); });
}

template <class Render>
void AudioTrackMixin::RenderIntoCache(unsigned inFrames, Render inRender)
{
    if (!KELO_EXPECTS(inFrames <= mCache.GetAllocatedSize())) {
        // No render follows that would start the send cycles, so they are started here for this
        // block.
        mChain.StartSendCycles();
        return mCache.Zero();
    }
    mCache.SetUseSize(inFrames);
    try {
        inRender();
    } catch (...) {
        // Whatever threw may have written samples and not yet cleared their flags.
        mCache.NoLongerZero();
        mCache.Zero();
        // The caller still learns of the failure, but a later inlet finds silence in the cache
        // instead of half a block.
        throw;
    }
}

void AudioTrackMixin::AddCachedPart(AudioBuffer& ioBuffer, unsigned inOffset)
{
    // An offset at or past the last rendered frame has nothing to add: a cache of 256 frames holds
    // none from 256 on. This also keeps the view below from starting outside the cache.
    if (HasSilentCache() || inOffset >= mCache.GetBufferSize())
        return;
    if (inOffset == 0)
        return MixAvailableFrames(mCache, ioBuffer);
    // The view begins at the offset, so a cache of 512 frames read from 300 leaves 212 to mix.
    AudioSubBuffer part(mCache.GetNumChannels(), mCache, inOffset);
    MixAvailableFrames(part, ioBuffer);
}

void AudioTrackMixin::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    mChain.CollectPannerParameters(ioParameters);
    mChain.CollectProcessorParameters(ioParameters);
}

} // namespace Cx
