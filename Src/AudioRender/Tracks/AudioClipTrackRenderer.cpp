#include "AudioRender/Tracks/AudioClipTrackRenderer.h"

#include "AudioRender/Processors/AudioFaderRenderer.h"
#include "AudioRender/Sources/SilentRenderer.h"
#include "AudioRender/Tracks/RunAheadPlan.h"

#include <algorithm>

namespace Cx {

namespace {

const auto kAudioClipTrackRendererBufferName = ImmutableString::CreateStatic("AudioClipTrackRenderer");

bool IsNeverHeard(const AudioProcessorList& inProcessors)
{
    const auto isOff = [](const auto& inProcessor) {
        const auto* fader = Brel::Find<AudioFaderRenderer>(inProcessor);
        return fader && fader->IsConstantlyOff();
    };
    const auto isSend
        = [](const auto& inProcessor) { return Brel::Find<AudioSendRenderer>(inProcessor) != nullptr; };
    return std::ranges::any_of(inProcessors, isOff) && std::ranges::none_of(inProcessors, isSend);
}

/// The channels that the items and the processors see: the panner's wider side, or the widest item.
unsigned CountSignalChannels(const PannerSlot& inPanner, const TrackItemList& inItems)
{
    unsigned channels = inPanner.GetPanProcessorChannelCount();
    for (const auto& item : inItems.GetItems())
        channels = std::max(channels, GetWorkingChannelCount(item.mGenerator));
    return channels;
}

} // namespace

Result AudioClipTrackRenderer::Create(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const AudioTrackItemList& inItems, const AudioTrackInputs& inInputs,
    InterfaceRef<IAudioGenerator>* outRenderer)
{
    // A live fader can still be switched on.
    if (AudioRenderContext::From(inContext).IsNestedOrNotRealtime() && IsNeverHeard(inInputs.mProcessors)) {
        // The silence stands for the track, and so is refused where the track would be.
        const unsigned signalChannels
            = CountSignalChannels(PannerSlot(inInputs.mPanner), TrackItemList(inItems));
        const Result result = RefuseIfTooWide(AudioRenderContextClient::CheckFrameRate(inRate),
            std::max<std::size_t>(inInputs.mLayout.size(), signalChannels));
        return Failed(result) ? result : SilentRenderer::Create(inInputs.mLayout, outRenderer);
    }
    return CreateAndInit<AudioClipTrackRenderer>(outRenderer, inContext, inRate, inItems, inInputs);
}

Result AudioClipTrackRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const AudioTrackItemList& inItems, const AudioTrackInputs& inInputs)
{
    const Result result = AudioTrackMixin::Init(inContext, inRate, inInputs);
    mItems = TrackItemList(inItems);

    mNumChannels = CountSignalChannels(mChain.GetPanner(), mItems);
    InitCache(mNumChannels);
    mScratch = ReserveTempBuffer(mNumChannels, GetMaxBufferSize(), kAudioClipTrackRendererBufferName);
    mItemView = ReserveTempSubBuffer(mNumChannels);
    ReserveStretches();
    return Complete(result, inInputs.mKey, mNumChannels);
}

void AudioClipTrackRenderer::CopyFrom(const AudioClipTrackRenderer& inOther)
{
    mItems = inOther.mItems.Clone();
    // An item whose source gave no clone throws here, and not in the first pull that reaches it.
    for (const auto& item : mItems.GetItems())
        GetWorkingChannelCount(item.mGenerator);

    CopyStages(inOther);
    mNumChannels = inOther.mNumChannels;
    mScratch = inOther.mScratch;
    mItemView = inOther.mItemView;
    ReserveStretches();
}

/// Room for the stretches of a reversed pull: one for each item and each gap between, and at most one a frame.
void AudioClipTrackRenderer::ReserveStretches()
{
    mStretches.reserve(std::min<std::size_t>(GetMaxBufferSize(), 2 * mItems.GetItems().size() + 1));
}

bool AudioClipTrackRenderer::HasNoClips() const
{
    // Two items are taken for the fillers before and after the clips, whatever they are. Hosts depend on it.
    return mItems.GetItems().empty() || mItems.GetItems().size() == 2;
}

bool AudioClipTrackRenderer::IsStateful()
{
    const auto isStateful = [](const auto& inItem) { return inItem.mGenerator->IsStateful(); };
    return std::ranges::any_of(mItems.GetItems(), isStateful) || HasStatefulStage();
}

void AudioClipTrackRenderer::Preroll()
{
    for (const auto& item : mItems.GetItems())
        item.mGenerator->Preroll();
}

void AudioClipTrackRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    if (HasNoClips())
        return;
    mItems.Prefetch(inRange, inSynchronous);
    if (mItems.GetMaxReach() > kTime_Zero) {
        // Only the top sequence loops.
        const LoopPoints loop = GetIteration() == 0 ? LoopPoints(GetPrefetcher()) : LoopPoints();
        PrefetchRunAhead(mItems, inRange, loop, GetFrameRate(), inSynchronous);
    }
}

void AudioClipTrackRenderer::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    AudioTrackMixin::CollectLiveParameters(ioParameters);
    for (const auto& item : mItems.GetItems())
        CollectLiveParametersOf(item.mTimes, ioParameters);
}

void AudioClipTrackRenderer::NotifyRecordComplete(std::uint64_t inValue)
{
    for (const auto& item : mItems.GetItems()) {
        if (auto* recorder = Brel::Find<IAudioRecordCompletion>(item.mTimes))
            recorder->NotifyRecordComplete(inValue);
    }
}

void AudioClipTrackRenderer::RenderPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (HasNoClips())
        return outBuffer.Zero();
    const PrefetchScope prefetchScope(*this);
    if (!AcceptsPull(outBuffer))
        return;

    ChainPass pass(mChain, mNumChannels, mScratch, outBuffer);
    if (!RenderItems(inStart, pass.GetSignal(), inReverse))
        return outBuffer.Zero();

    const unsigned frames = outBuffer.GetBufferSize();
    const auto clock = ParameterClock::ForBlock(inStart, frames, GetFrameRate(), inReverse, mGrid);
    RunChain(pass, clock, frames, inReverse, [&](unsigned inFrames) {
        pass.Run(inFrames, [&](std::size_t inSend, AudioBuffer& ioSignal) -> AudioBuffer& {
            return GetProcessDelay(inSend).Process(ioSignal);
        });
        pass.GetSignal().NoLongerZero();
    });
    DelayAndMute(outBuffer);
}

bool AudioClipTrackRenderer::RenderItems(TickTime inStart, AudioBuffer& ioSignal, bool inReverse)
{
    // In playback a pull nearly always lies in one item together with the reach after it in the order of play,
    // and the item renders the signal whole.
    const unsigned frames = ioSignal.GetBufferSize();
    const TickTime reach = mItems.GetMaxReach();
    const TickTime end = inStart.AddFrames(frames, GetFrameRate());
    const bool inOneItem = inReverse ? mItems.HoldsInCurrentItem(inStart - reach, end)
                                     : mItems.HoldsInCurrentItem(inStart, end + reach);
    if (reach > kTime_Zero && MayRunItemsAhead(inStart, frames, inReverse, inOneItem))
        return RenderItemsRunningAhead(inStart, ioSignal, inReverse);
    if (inOneItem && ioSignal.GetNumChannels() == mNumChannels) {
        HearWhole(&mItems.GetCurrentItem(), inStart, ioSignal, inReverse);
        return true;
    }
    return HearItems(inStart, ioSignal, inReverse);
}

bool AudioClipTrackRenderer::MayRunItemsAhead(
    TickTime inStart, unsigned inFrames, bool inReverse, bool inOneItem)
{
    // A pull that lies inside one item with the reach after it offers nothing, unless the loop moves a read of
    // the furthest reach onto another item: that item is heard throughout, and the reach meets no other. The
    // host's mute is asked last, as the rest settles nearly every pull of playback.
    return GetIteration() == 0
        && (!inOneItem
            || (GetPrefetcher().mLoopActive && LoopMovesReachElsewhere(inStart, inFrames, inReverse)))
        && !IsMuted();
}

bool AudioClipTrackRenderer::LoopMovesReachElsewhere(TickTime inStart, unsigned inFrames, bool inReverse)
{
    const LoopPoints loop = GetPrefetcher();
    const FrameRate rate = GetFrameRate();
    const LoopWrap& unshifted = mReachWrap.Get(loop, rate);
    const TickTime shift = OffsetInPlayOrder(mItems.GetMaxReach(), inReverse);
    if (!unshifted.WithShift(shift).MovesAnyOf(inStart, inFrames))
        return false;
    const PrefetchRange landing = FindWhereMovedReadsLand(loop, unshifted.GetPassLength(), shift, rate);
    return !mItems.HoldsInCurrentItem(landing.mStart, landing.mEnd);
}

bool AudioClipTrackRenderer::RenderItemsRunningAhead(TickTime inStart, AudioBuffer& ioSignal, bool inReverse)
{
    // Items run ahead over the frames before those where they are heard in the order of play, then are heard,
    // then run ahead over the frames after.
    const LoopPoints loop = GetPrefetcher();
    const FrameRate rate = GetFrameRate();
    RunAheadPlan plan(loop, mReachWrap.Get(loop, rate), mItems.GetMaxReach(), inStart,
        ioSignal.GetBufferSize(), inReverse, rate, ++mPulls);
    plan.FindItems(mItems);
    plan.Run(IPrimingItem::RunAheadPart::kBeforeHeard);
    if (!HearItems(inStart, ioSignal, inReverse))
        return false;
    plan.Run(IPrimingItem::RunAheadPart::kAfterHeard);
    return true;
}

bool AudioClipTrackRenderer::HearItems(TickTime inStart, AudioBuffer& ioSignal, bool inReverse)
{
    const unsigned frames = ioSignal.GetBufferSize();
    const FrameRate rate = GetFrameRate();
    auto stretch = mItems.Seek(inStart, frames, rate);
    if (!stretch)
        return false;
    // A pull that lies in one item, or in one gap, renders the signal whole where it can.
    if (stretch->mFrames == frames && ioSignal.GetNumChannels() == mNumChannels) {
        HearWhole(stretch->mItem, inStart, ioSignal, inReverse);
        return true;
    }

    const StackAudioSubBufferLease lease(*mItemView);
    AudioSubBuffer& view = lease.GetBuffer();
    const auto hear = [&](const TrackItemList::Stretch& inStretch, unsigned inFirst) {
        if (const auto* item = inStretch.mItem; item && !IsMuted()) {
            view.Assign(ioSignal, inFirst);
            view.SetUseSize(inStretch.mFrames);
            item->mGenerator->GetAudio(inStart.AddFrames(inFirst, rate) - item->GetOrigin(), view, inReverse);
            if (inReverse)
                view.Reverse();
        }
    };
    if (!inReverse) {
        for (unsigned done = 0; done < frames; done += stretch->mFrames) {
            if (done > 0)
                stretch = mItems.Seek(inStart.AddFrames(done, rate), frames - done, rate);
            if (!stretch)
                return false;
            hear(*stretch, done);
        }
        return true;
    }

    // In reverse the items are met in the order of time but heard in the order of play, latest first: a clip
    // that plays on from one item into the next, as the side of a fade does, so hears its frames one after
    // another. Each stretch is turned to lie forwards, and then the whole block is turned.
    mStretches.clear();
    for (unsigned done = 0; done < frames; done += stretch->mFrames) {
        if (done > 0)
            stretch = mItems.Seek(inStart.AddFrames(done, rate), frames - done, rate);
        if (!stretch)
            return false;
        mStretches.push_back(*stretch);
    }
    unsigned end = frames;
    for (auto later = mStretches.rbegin(); later != mStretches.rend(); ++later) {
        end -= later->mFrames;
        hear(*later, end);
    }
    ioSignal.Reverse();
    return true;
}

} // namespace Cx
