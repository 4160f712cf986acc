#include "AudioRender/Tracks/AudioClipTrackRenderer.h"

#include "AudioRender/Context/FramesBefore.h"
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

/// Where in a pull items are offered to run ahead: within the furthest reach of an item before it in the order
/// of play, and wherever the loop moves what that reach reads. So an item is offered the same frames however
/// the host cuts its pulls.
class RunAheadPlan {
public:
    RunAheadPlan(const Prefetcher& inLoop, TickTime inReach, TickTime inStart, unsigned inFrames,
        bool inReverse, FrameRate inRate)
        : mShift(OffsetInPlayOrder(inReach, inReverse))
        , mWrap(inLoop, mShift, inRate)
        , mLoopStart(inLoop.mLoopStart)
        , mLoopEnd(inLoop.mLoopEnd)
        , mStart(inStart)
        , mFrames(inFrames)
        , mReverse(inReverse)
        , mRate(inRate)
        , mMovesAny(mWrap.MovesAnyOf(mStart, mFrames))
    {
    }

    /// Straight play reaches the reads of the items within a reach ahead in the order of play.
    void FindNear(const TrackItemList& inItems)
    {
        const TickTime end = mStart.AddFrames(mFrames, mRate);
        mNear = mReverse ? inItems.GetItemsIn(mStart - GetReach(), end)
                         : inItems.GetItemsIn(mStart, end + GetReach());
    }

    /// Runs each item ahead over that part of what it is offered: those near, and those inside the loop where
    /// the pull's reads wrap to.
    void Run(const TrackItemList& inItems, AudioGeneratorMixin::RunAheadPart inPart) const
    {
        for (const TrackItemList::Item& item : mNear)
            Run(item, inPart);
        if (!MovesAny())
            return;
        for (const TrackItemList::Item& item : inItems.GetItemsIn(mLoopStart, mLoopEnd)) {
            if (mNear.empty() || &item < &mNear.front() || &item > &mNear.back())
                Run(item, inPart);
        }
    }

private:
    /// Whether the loop moves the reads of any frame of the pull.
    bool MovesAny() const { return mMovesAny; }

    unsigned Before(TickTime inEdge) const { return CountFramesBefore(inEdge, mStart, mFrames, mRate); }
    TickTime GetReach() const { return mShift < kTime_Zero ? -mShift : mShift; }

    /// Runs an item ahead over what it is offered of the pull.
    void Run(const TrackItemList::Item& inItem, AudioGeneratorMixin::RunAheadPart inPart) const
    {
        // An item that is heard over the whole pull has nothing to run ahead in it.
        if (!inItem.mPrimer
            || (inItem.mTimes->GetStart() <= mStart
                && inItem.mTimes->GetEnd() >= mStart.AddFrames(mFrames, mRate)))
            return;
        const TickTime edge = mReverse ? inItem.mTimes->GetEnd() : inItem.mTimes->GetStart();
        const unsigned windowFirst = Before(mReverse ? edge : edge - GetReach());
        const unsigned windowEnd = Before(mReverse ? edge + GetReach() : edge);
        if (windowFirst >= windowEnd && !MovesAny())
            return;
        const auto isOffered = [&](unsigned inFrame) {
            return (inFrame >= windowFirst && inFrame < windowEnd)
                || mWrap.GetShiftAt(mStart.AddFrames(inFrame, mRate)) != mShift;
        };
        const auto run = [&](unsigned inRunFirst, unsigned inRunEnd) {
            if (inRunFirst < inRunEnd) {
                inItem.mPrimer->RunAhead(
                    mStart - inItem.mTimes->GetOrigin(), mFrames, inRunFirst, inRunEnd, mReverse, inPart);
            }
        };

        // Between the wrap's cuts and the window's edges, frames are all offered or all not; offered runs join up.
        unsigned runFirst = mReverse ? mFrames : 0;
        if (!mReverse) {
            for (unsigned first = 0, end; first < mFrames; first = end) {
                end = mWrap.GetNextCut(mStart, first, mFrames);
                for (const unsigned windowEdge : {windowFirst, windowEnd})
                    end = windowEdge > first && windowEdge < end ? windowEdge : end;
                if (!isOffered(first)) {
                    run(runFirst, first);
                    runFirst = end;
                }
            }
            return run(runFirst, mFrames);
        }
        for (unsigned end = mFrames, first; end > 0; end = first) {
            first = mWrap.GetPreviousCut(mStart, end, mFrames);
            for (const unsigned windowEdge : {windowFirst, windowEnd})
                first = windowEdge > first && windowEdge < end ? windowEdge : first;
            if (!isOffered(first)) {
                run(end, runFirst);
                runFirst = first;
            }
        }
        run(0, runFirst);
    }

    TickTime mShift;
    LoopWrap mWrap;
    TickTime mLoopStart;
    TickTime mLoopEnd;
    TickTime mStart;
    unsigned mFrames;
    bool mReverse;
    FrameRate mRate;
    bool mMovesAny;
    std::span<const TrackItemList::Item> mNear;
};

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
    const StackAudioSubBufferLease lease(*mItemView);
    AudioSubBuffer& view = lease.GetBuffer();
    const unsigned frames = ioSignal.GetBufferSize();
    const FrameRate rate = GetFrameRate();
    std::optional<RunAheadPlan> plan;
    if (mItems.GetMaxReach() > kTime_Zero && GetIteration() == 0 && !IsMuted())
        plan.emplace(GetPrefetcher(), mItems.GetMaxReach(), inStart, frames, inReverse, rate);

    // Items run ahead over the frames before those where they are heard in the order of play, then are heard,
    // then run ahead over the frames after.
    if (plan) {
        plan->FindNear(mItems);
        plan->Run(mItems, AudioGeneratorMixin::RunAheadPart::kBeforeHeard);
    }

    // In reverse too the items are met in the order of time. Each stretch is turned to lie forwards, and then
    // the whole block is turned.
    for (unsigned done = 0; done < frames;) {
        const TickTime time = inStart.AddFrames(done, rate);
        const auto stretch = mItems.Seek(time, frames - done, rate);
        if (!stretch)
            return false;
        if (const auto* item = stretch->mItem; item && !IsMuted()) {
            view.Assign(ioSignal, done);
            view.SetUseSize(stretch->mFrames);
            item->mGenerator->GetAudio(time - item->mTimes->GetOrigin(), view, inReverse);
            if (inReverse)
                view.Reverse();
        }
        done += stretch->mFrames;
    }
    if (inReverse)
        ioSignal.Reverse();
    if (plan)
        plan->Run(mItems, AudioGeneratorMixin::RunAheadPart::kAfterHeard);
    return true;
}

} // namespace Cx
