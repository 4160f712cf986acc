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
        , mWrap(inLoop, mShift)
        , mLooping(inLoop.mLoopActive)
        , mLoopStart(inLoop.mLoopStart)
        , mLoopEnd(inLoop.mLoopEnd)
        , mStart(inStart)
        , mFrames(inFrames)
        , mReverse(inReverse)
        , mRate(inRate)
    {
    }

    /// Runs an item ahead over what it is offered of the frames [`inFirst`, `inEnd`).
    void Run(const TrackItemList::Item& inItem, unsigned inFirst, unsigned inEnd) const
    {
        if (inFirst >= inEnd)
            return;
        const TickTime reach = mShift < kTime_Zero ? -mShift : mShift;
        const TickTime edge = mReverse ? inItem.mTimes->GetEnd() : inItem.mTimes->GetStart();
        const unsigned windowFirst = Before(mReverse ? edge : edge - reach);
        const unsigned windowEnd = Before(mReverse ? edge + reach : edge);
        const auto isOffered = [&](unsigned inFrame) {
            return (inFrame >= windowFirst && inFrame < windowEnd)
                || mWrap.GetShiftAt(mStart.AddFrames(inFrame, mRate)) != mShift;
        };
        const auto run = [&](unsigned inRunFirst, unsigned inRunEnd) {
            if (inRunFirst < inRunEnd) {
                const TickTime start = mStart.AddFrames(inRunFirst, mRate) - inItem.mTimes->GetOrigin();
                inItem.mPrimer->RunAhead(start, inRunEnd - inRunFirst, mReverse);
            }
        };

        // Parts of one kind lie between the wrap's cuts and the window's edges; those offered join up.
        unsigned runFirst = mReverse ? inEnd : inFirst;
        if (!mReverse) {
            for (unsigned first = inFirst, end; first < inEnd; first = end) {
                end = std::min(inEnd, mWrap.GetNextCut(mStart, first, mFrames, mRate));
                for (const unsigned windowEdge : {windowFirst, windowEnd})
                    end = windowEdge > first && windowEdge < end ? windowEdge : end;
                if (!isOffered(first)) {
                    run(runFirst, first);
                    runFirst = end;
                }
            }
            return run(runFirst, inEnd);
        }
        for (unsigned end = inEnd, first; end > inFirst; end = first) {
            first = std::max(inFirst, mWrap.GetPreviousCut(mStart, end, mFrames, mRate));
            for (const unsigned windowEdge : {windowFirst, windowEnd})
                first = windowEdge > first && windowEdge < end ? windowEdge : first;
            if (!isOffered(first)) {
                run(end, runFirst);
                runFirst = first;
            }
        }
        run(inFirst, runFirst);
    }

    /// Runs ahead the items that the pull does not reach, but whose reads it may. An item that is heard at the
    /// pull's last frame in the order of play, and for a reach beyond, leaves none to look for there.
    void RunUnheard(const TrackItemList& inItems, const TrackItemList::Item* inHeardLast) const
    {
        const TickTime reach = mShift < kTime_Zero ? -mShift : mShift;
        const TickTime end = mStart.AddFrames(mFrames, mRate);
        const auto runUnheard = [&](std::span<const TrackItemList::Item> inSome,
                                    std::span<const TrackItemList::Item> inDone) {
            for (const TrackItemList::Item& item : inSome) {
                const bool done = !inDone.empty() && &item >= &inDone.front() && &item <= &inDone.back();
                if (item.mPrimer && !done
                    && (item.mTimes->GetStart() >= end || item.mTimes->GetEnd() <= mStart))
                    Run(item, 0, mFrames);
            }
        };

        // Straight play reaches the reads of the items within a reach ahead in the order of play, and the reads
        // that the loop moves land inside it.
        const bool lastsBeyond = inHeardLast
            && (mReverse ? inHeardLast->mTimes->GetStart() <= mStart - reach
                         : inHeardLast->mTimes->GetEnd() >= end + reach);
        const auto ahead = lastsBeyond ? std::span<const TrackItemList::Item>()
            : mReverse                 ? inItems.GetItemsIn(mStart - reach, mStart)
                                       : inItems.GetItemsIn(end, end + reach);
        runUnheard(ahead, {});
        if (MovesAny())
            runUnheard(inItems.GetItemsIn(mLoopStart, mLoopEnd), ahead);
    }

private:
    /// Whether the loop moves the reads of any frame of the pull.
    bool MovesAny() const
    {
        return mLooping
            && (mWrap.GetShiftAt(mStart) != mShift || mWrap.GetNextCut(mStart, 0, mFrames, mRate) < mFrames);
    }

    unsigned Before(TickTime inEdge) const { return CountFramesBefore(inEdge, mStart, mFrames, mRate); }

    TickTime mShift;
    LoopWrap mWrap;
    bool mLooping;
    TickTime mLoopStart;
    TickTime mLoopEnd;
    TickTime mStart;
    unsigned mFrames;
    bool mReverse;
    FrameRate mRate;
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
    std::optional<RunAheadPlan> plan;
    if (mItems.GetMaxReach() > kTime_Zero && GetIteration() == 0 && !IsMuted())
        plan.emplace(GetPrefetcher(), mItems.GetMaxReach(), inStart, frames, inReverse, rate);

    // In reverse too the items are met in the order of time. Each stretch is turned to lie forwards, and then
    // the whole block is turned. An item heard in the block runs ahead over the rest of it, before and after
    // its stretch in the order of play.
    const TrackItemList::Item* heardLast = nullptr; // in the order of play
    for (unsigned done = 0; done < frames;) {
        const TickTime time = inStart.AddFrames(done, rate);
        const auto stretch = mItems.Seek(time, frames - done, rate);
        if (!stretch)
            return false;
        heardLast = inReverse && done > 0 ? heardLast : stretch->mItem;
        if (const auto* item = stretch->mItem; item && !IsMuted()) {
            const unsigned end = done + stretch->mFrames;
            if (plan && item->mPrimer)
                inReverse ? plan->Run(*item, end, frames) : plan->Run(*item, 0, done);
            view.Assign(ioSignal, done);
            view.SetUseSize(stretch->mFrames);
            item->mGenerator->GetAudio(time - item->mTimes->GetOrigin(), view, inReverse);
            if (inReverse)
                view.Reverse();
            if (plan && item->mPrimer)
                inReverse ? plan->Run(*item, 0, done) : plan->Run(*item, end, frames);
        }
        done += stretch->mFrames;
    }
    if (inReverse)
        ioSignal.Reverse();
    if (plan)
        plan->RunUnheard(mItems, heardLast);
    return true;
}

} // namespace Cx
