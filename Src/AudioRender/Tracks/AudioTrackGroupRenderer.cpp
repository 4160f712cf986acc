#include "AudioRender/Tracks/AudioTrackGroupRenderer.h"

#include "AudioRender/Context/LoopWrap.h"
#include "AudioRender/Parameters/ParameterOwnerMixin.h"
#include "AudioRender/Sources/SilentRenderer.h"
#include "AudioRender/Tracks/AudioTrackMixin.h"
#include "AudioRender/Tracks/CompensatingDelayOwnerMixin.h"

#include <Cantrix/NestableSequenceLimit.h>

#include <algorithm>
#include <span>

namespace Cx {

Result AudioTrackGroupRenderer::Create(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const AudioGeneratorList& inTracks, const TrackGroupDelays& inDelays,
    const std::vector<TickTime>& inOffsets, const AudioChannelLayout& inLayout, const ObjectKey& inKey,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    const Result result = CreateAndInit<AudioTrackGroupRenderer>(
        outRenderer, inContext, inRate, inTracks, inDelays, inOffsets, inLayout);
    if (!Failed(result))
        AudioRenderContext::From(inContext).GetConstructor().RegisterTrackGroup(inKey, *outRenderer);
    return result;
}

Result AudioTrackGroupRenderer::CreateViaCloning(const InterfaceRef<IAudioRenderContext>& inContext,
    const ObjectKey& inKey, InterfaceRef<IAudioGenerator>* outRenderer)
{
    AudioRenderContextConstructor& constructor = AudioRenderContext::From(inContext).GetConstructor();
    const auto entry = constructor.FindTrackGroup(inKey);

    // Only groups are registered there, so the class id can be trusted.
    const InterfaceRef<AudioTrackGroupRenderer> group(entry.mGroup);
    if (!group || static_cast<int>(group->GetIteration()) != constructor.GetIteration())
        return kResult_NoGroupToClone;
    if (!group->IsStateful())
        return HandOut(group, outRenderer);
    if (entry.mCount >= GetMaxNestableSequenceInstances())
        return SilentRenderer::Create(group->GetChannelLayout(), outRenderer);

    // The host may have called `Clone` itself, or an earlier pass may have ended in an exception.
    constructor.GetClones().Clear();
    const auto clone = group->Clone();
    constructor.GetClones().Clear();
    constructor.RegisterTrackGroup(inKey, clone);
    return HandOut(clone, outRenderer);
}

Result AudioTrackGroupRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const AudioGeneratorList& inTracks, const TrackGroupDelays& inDelays,
    const std::vector<TickTime>& inOffsets, const AudioChannelLayout& inLayout)
{
    KELO_EXPECTS(inTracks.size() == inOffsets.size(), R"(..\..\Src\AudioRender\AudioTrackGroupRenderer)",
        "Cx::AudioTrackGroupRenderer::Init", 130);
    KELO_EXPECTS(!inTracks.empty());
    // A refused group leaves its tracks as they were, for the group that the host builds over them next.
    const Result result = FixedLayoutGeneratorMixin::Init(inContext, inRate, inLayout);
    if (Failed(result))
        return result;

    for (std::size_t i = 0; i < inTracks.size(); ++i) {
        AddTrack(inTracks[i], i < inOffsets.size() ? inOffsets[i] : kTime_Zero);
        if (auto* delayOwner = Brel::Find<CompensatingDelayOwnerMixin>(inTracks[i]))
            delayOwner->SetCompensatingDelays(i < inDelays.size() ? inDelays[i] : TrackDelays());
    }
    return result;
}

void AudioTrackGroupRenderer::CopyFrom(const AudioTrackGroupRenderer& inOther)
{
    FixedLayoutGeneratorMixin::CopyFrom(inOther);
    for (const Track& track : inOther.mTracks)
        AddTrack(track.mGenerator->Clone(), track.mOffset);
}

void AudioTrackGroupRenderer::AddTrack(const InterfaceRef<IAudioGenerator>& inTrack, TickTime inOffset)
{
    mTracks.push_back({inTrack, InterfaceRef<ICachedAudioGenerator>(inTrack),
        Brel::Find<AudioTrackMixin>(inTrack), inOffset});
}

bool AudioTrackGroupRenderer::IsStateful()
{
    return std::ranges::any_of(
        mTracks, [](const Track& inTrack) { return inTrack.mGenerator->IsStateful(); });
}

void AudioTrackGroupRenderer::Preroll()
{
    TickTime lead = kTime_Zero;
    for (const Track& track : mTracks) {
        track.mGenerator->Preroll();
        lead = std::max(lead, track.mOffset);
    }
    // The lead-in of the top sequence is the host's to pull.
    if (GetIteration() != 0)
        RenderLeadIn(GetContext().GetStartTime(), lead, GetNumChannels());
}

void AudioTrackGroupRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    for (const Track& track : mTracks) {
        track.mGenerator->Prefetch(ReachOfOffset(inRange, track.mOffset), inSynchronous);
        // As in a pull, only the top sequence wraps, and never the last track.
        if (GetIteration() != 0 || &track == &mTracks.back())
            continue;
        if (const auto wrapped = ReachOfWrap(GetPrefetcher(), inRange, track.mOffset, GetFrameRate()))
            track.mGenerator->Prefetch(*wrapped, inSynchronous);
    }
}

void AudioTrackGroupRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    outBuffer.Zero();
    if (mTracks.empty() || (mTracks.size() > 1 && !AcceptsBlock(outBuffer)))
        return;

    // The loop is in the time of the top sequence. The last track's time is never wrapped. Where another
    // track's is, that track renders its block in parts, cut where its own shift changes. No other track
    // hears of those cuts: each sounds as if the host had cut its pulls where its own read jumps, and nowhere
    // else.
    const auto cached = std::span(mTracks).first(mTracks.size() - 1);
    const Prefetcher& loop = GetPrefetcher();
    const bool wraps = GetIteration() == 0 && loop.mLoopActive;
    const LoopWrap unshifted = wraps ? LoopWrap(loop, GetFrameRate()) : LoopWrap(kTime_Zero);
    const auto wrapOf = [&](const Track& inTrack) {
        return unshifted.WithShift(OffsetInPlayOrder(inTrack.mOffset, inReverse));
    };
    const unsigned frames = outBuffer.GetBufferSize();

    // A track renders the pull whole unless its own wrap cuts it, as all tracks do away from the loop points.
    for (const Track& track : cached) {
        const LoopWrap wrap = wrapOf(track);
        if (!track.mTrack)
            track.mCached->RenderToCache(frames, inStart + wrap.GetShiftAt(inStart), inReverse);
        else if (wraps)
            track.mTrack->RenderBlockToCache(frames, inStart, inReverse, wrap);
        else
            track.mTrack->RenderToCache(frames, inStart + wrap.GetShiftAt(inStart), inReverse);
    }
    const Track& last = mTracks.back();
    last.mGenerator->GetAudio(inStart + OffsetInPlayOrder(last.mOffset, inReverse), outBuffer, inReverse);
}

void AudioTrackGroupRenderer::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    for (const Track& track : mTracks)
        CollectLiveParametersOf(track.mGenerator, ioParameters);
}

void AudioTrackGroupRenderer::NotifyRecordComplete(std::uint64_t inValue)
{
    for (const Track& track : mTracks) {
        if (auto* recorder = Brel::Find<IAudioRecordCompletion>(track.mGenerator))
            recorder->NotifyRecordComplete(inValue);
    }
}

} // namespace Cx
