#include "AudioRender/Tracks/AudioClipTrackRenderer.h"

#include "AudioRender/Context/LoopWrap.h"
#include "AudioRender/Processors/AudioFaderRenderer.h"
#include "AudioRender/Sources/SilentRenderer.h"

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

/// Where an item lies, in its own time.
PrefetchRange GetPlace(const TrackItemList::Item& inItem)
{
    const TickTime origin = inItem.mTimes->GetOrigin();
    return {inItem.mTimes->GetStart() - origin, inItem.mTimes->GetEnd() - origin};
}

/// Runs an item ahead over the frames [`inFirst`, `inEnd`) of a pull from `inStart`.
void RunItemAhead(const TrackItemList::Item& inItem, TickTime inStart, unsigned inFirst, unsigned inEnd,
    bool inReverse, FrameRate inRate)
{
    if (inFirst < inEnd) {
        const TickTime start = inStart.AddFrames(inFirst, inRate) - inItem.mTimes->GetOrigin();
        inItem.mPrimer->RunAhead(start, inEnd - inFirst, inReverse, GetPlace(inItem));
    }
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
    if (!HasNoClips())
        mItems.Prefetch(inRange, inSynchronous);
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

void AudioClipTrackRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    mChain.StartSendCycles();
    if (HasNoClips())
        return outBuffer.Zero();
    const PrefetchScope prefetchScope(*this);
    if (!AcceptsPull(outBuffer))
        return;

    ChainPass pass(mChain, mNumChannels, mScratch, outBuffer);
    if (!RenderItems(inStart, pass.GetSignal(), inReverse))
        return outBuffer.Zero();

    auto clock
        = ParameterClock::ForBlock(inStart, outBuffer.GetBufferSize(), GetFrameRate(), inReverse, mGrid);
    RunChain(pass, clock, inReverse, [&](unsigned inFrames) {
        pass.Run(inFrames, [&](std::size_t inSend, AudioBuffer& ioSignal) -> AudioBuffer& {
            return GetProcessDelay(inSend).Process(ioSignal);
        });
        pass.GetSignal().NoLongerZero();
    });
    DelayAndMute(outBuffer);
}

bool AudioClipTrackRenderer::RenderItems(TickTime inStart, AudioBuffer& ioSignal, bool inReverse)
{
    const StackAudioSubBufferLease lease(*mItemView);
    AudioSubBuffer& view = lease.GetBuffer();
    const unsigned frames = ioSignal.GetBufferSize();
    const FrameRate rate = GetFrameRate();

    // In reverse too the items are met in the order of time. Each stretch is turned to lie forwards, and then
    // the whole block is turned. An item heard in the block runs ahead over the rest of it, before and after
    // its stretch in the order of play.
    for (unsigned done = 0; done < frames;) {
        const TickTime time = inStart.AddFrames(done, rate);
        const auto stretch = mItems.Seek(time, frames - done, rate);
        if (!stretch)
            return false;
        if (const auto* item = stretch->mItem; item && !IsMuted()) {
            const unsigned end = done + stretch->mFrames;
            if (item->mPrimer)
                inReverse ? RunItemAhead(*item, inStart, end, frames, true, rate)
                          : RunItemAhead(*item, inStart, 0, done, false, rate);
            view.Assign(ioSignal, done);
            view.SetUseSize(stretch->mFrames);
            item->mGenerator->GetAudio(time - item->mTimes->GetOrigin(), view, inReverse);
            if (inReverse)
                view.Reverse();
            if (item->mPrimer)
                inReverse ? RunItemAhead(*item, inStart, 0, done, true, rate)
                          : RunItemAhead(*item, inStart, end, frames, false, rate);
        }
        done += stretch->mFrames;
    }
    if (inReverse)
        ioSignal.Reverse();
    if (!IsMuted())
        RunAheadOfItems(inStart, frames, inReverse);
    return true;
}

void AudioClipTrackRenderer::RunAheadOfItems(TickTime inStart, unsigned inFrames, bool inReverse)
{
    const TickTime reach = mItems.GetMaxReach();
    if (reach == kTime_Zero || GetIteration() != 0)
        return;
    const FrameRate rate = GetFrameRate();
    const TickTime end = inStart.AddFrames(inFrames, rate);
    const auto runAhead
        = [&](std::span<const TrackItemList::Item> inItems, std::span<const TrackItemList::Item> inDone) {
              for (const TrackItemList::Item& item : inItems) {
                  const bool heard = item.mTimes->GetStart() < end && item.mTimes->GetEnd() > inStart;
                  const bool done = !inDone.empty() && &item >= &inDone.front() && &item <= &inDone.back();
                  if (item.mPrimer && !heard && !done)
                      RunItemAhead(item, inStart, 0, inFrames, inReverse, rate);
              }
          };

    // Straight play reaches the reads of the items that lie within a reach ahead in the order of play.
    const auto ahead
        = inReverse ? mItems.GetItemsIn(inStart - reach, inStart) : mItems.GetItemsIn(end, end + reach);
    runAhead(ahead, {});

    // Reads that the wrap moves land inside the loop.
    const Prefetcher& loop = GetPrefetcher();
    const LoopWrap wrap(loop, OffsetInPlayOrder(reach, inReverse));
    if (wrap.GetShiftAt(inStart) != OffsetInPlayOrder(reach, inReverse)
        || wrap.GetNextCut(inStart, 0, inFrames, rate) < inFrames)
        runAhead(mItems.GetItemsIn(loop.mLoopStart, loop.mLoopEnd), ahead);
}

} // namespace Cx
