#include "AudioRender/Items/RealtimeAudioClipTrackItemRenderer.h"

#include "AudioRender/Context/FramesBefore.h"
#include "AudioRender/Items/FramesToFeed.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace Cx {

namespace {

const auto kPanBufferName = ImmutableString::CreateStatic("RealtimeAudioClipTrackItemRenderer::Pan");
const auto kResamplerBufferName
    = ImmutableString::CreateStatic("RealtimeAudioClipTrackItemRenderer::Resampler");
const auto kDiscardBufferName = ImmutableString::CreateStatic("RealtimeAudioClipTrackItemRenderer::Discard");

/// Room for what the resampler asks for beyond a block's share of the source.
constexpr double kResamplerMarginFrames = 2048.0;

/// The resampler reads a few frames ahead. A pull further than this from where it stands is a seek.
constexpr std::int64_t kMaxDriftFrames = 16;

/// The least range that holds both.
PrefetchRange Join(const PrefetchRange& inOne, const PrefetchRange& inOther)
{
    return {std::min(inOne.mStart, inOther.mStart), std::max(inOne.mEnd, inOther.mEnd)};
}

} // namespace

Result RealtimeAudioClipTrackItemRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext,
    FrameRate inRate, const AudioClipTrackItemInputs& inInputs, double inSpeed, TickTime inOffset)
{
    const Result result = AudioClipTrackItemMixin::Init(inContext, inRate, inInputs);
    mSpeed = inSpeed;
    mOffset = inOffset;
    mLastPull = LastPull(inOffset, inRate);
    return Failed(result) ? result : SetUpBuffers();
}

void RealtimeAudioClipTrackItemRenderer::CopyFrom(const RealtimeAudioClipTrackItemRenderer& inOther)
{
    AudioClipTrackItemMixin::CopyFrom(inOther);
    CopyTimes(inOther);
    mSpeed = inOther.mSpeed;
    mOffset = inOther.mOffset;
    mPrerolled = inOther.mPrerolled;
    // The clone's effects are new, and have been fed nothing: its first pull leads in, even where the other's
    // pulls or its `Preroll` left off.
    mLastPull = LastPull(mOffset, GetFrameRate());
    mAlsoHeard = inOther.mAlsoHeard;
    mSourcePosition = inOther.mSourcePosition;
    SetUpBuffers();
}

Result RealtimeAudioClipTrackItemRenderer::SetUpBuffers()
{
    std::optional<unsigned> frames = GetMaxBufferSize();
    if (mSpeed != 1.0) {
        frames = mSpeed > 0.0 ? ToBufferSize(*frames * mSpeed + kResamplerMarginFrames) : std::nullopt;
        if (!frames)
            return kResult_Unsupported;
        mResampler = CreateResampler(kelomediatypes::kRenderQuality_CubicHigh, mSpeed, false);
        mResamplerBuffer = ReserveTempBuffer(GetNumWorkingChannels(), *frames, kResamplerBufferName);
    }
    mPanBuffer = ReserveTempBuffer(GetNumWorkingChannels(), *frames, kPanBufferName);
    mDiscardBuffer = ReserveTempBuffer(
        std::max(GetNumWorkingChannels(), GetNumOutputChannels()), GetMaxBufferSize(), kDiscardBufferName);
    mKeepsHistory = mChain.KeepsHistory();
    mPrimes = FindWhetherItPrimes();
    return kResult_Success;
}

bool RealtimeAudioClipTrackItemRenderer::IsStateful()
{
    return mResampler || mSource->IsStateful() || mChain.IsStateful();
}

void RealtimeAudioClipTrackItemRenderer::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    mChain.CollectProcessorParameters(ioParameters);
    mChain.CollectPannerParameters(ioParameters);
}

void RealtimeAudioClipTrackItemRenderer::Preroll()
{
    PrerollUntil(GetFirstHeard(GetContext().GetStartTime()));
}

void RealtimeAudioClipTrackItemRenderer::PrerollUntil(TickTime inFirstHeard)
{
    if (std::exchange(mPrerolled, true))
        return;
    // A clip that this one reads is primed up to the first frame that this one's lead-in, or else its first pull,
    // reads of it. A resampler reads its source at its own pace.
    if (mResampler)
        mSource->Preroll();
    else
        Cx::PrerollUntil(mSource, inFirstHeard + std::min(mOffset, kTime_Zero));
    if (!mPrimes)
        return RenderLeadIn(inFirstHeard, mOffset, GetNumWorkingChannels());
    // Before its time zero, a clip reads the silence before its media. The first pull from `inFirstHeard` on
    // continues the lead-in, and so renders none of its own.
    const FrameRate rate = GetFrameRate();
    const unsigned reach = CountReachFrames();
    const TickTime start = inFirstHeard.AddFrames(-std::int64_t{reach}, rate);
    const FrameSpan fed
        = FindFramesToFeed(GetWrap(false), start + GetOrigin(), reach, false, rate, GetHeard() + GetOrigin());
    const TickTime first = start.AddFrames(fed.mFirst, rate);
    if (fed.IsEmpty())
        return;
    Prefetch({first, inFirstHeard}, true);
    RenderDiscarded(first, fed.GetCount(), false, LastPull::kPreroll);
}

void RealtimeAudioClipTrackItemRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    const auto prefetch = [&](PrefetchRange inReach) {
        if (mResampler) {
            inReach = {inReach.mStart * mSpeed, inReach.mEnd * mSpeed};
            // A fast clip is read further ahead, by its speed once more.
            const double ratio = GetFramesPerSecond(mResampler->GetInputRate())
                / GetFramesPerSecond(mResampler->GetOutputRate());
            if (ratio > 1.0)
                inReach.mEnd = inReach.mStart + (inReach.mEnd - inReach.mStart) * ratio;
        }
        mSource->Prefetch(inReach, inSynchronous);
    };
    prefetch(ReachOfOffset(inRange, mOffset));
    // As in a pull, only the top sequence loops, and the loop is in the track's time.
    if (GetIteration() != 0)
        return;
    const TickTime origin = GetOrigin();
    if (const auto wrapped = ReachOfWrap(GetPrefetcher(), inRange + origin, mOffset, GetFrameRate()))
        prefetch(*wrapped - origin);
}

void RealtimeAudioClipTrackItemRenderer::GetAudio(
    const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (!AcceptsPull(outBuffer))
        return;
    if (!mPrimes)
        return Play(inStart, outBuffer, inReverse);
    const FrameRate rate = GetFrameRate();
    const unsigned frames = outBuffer.GetBufferSize();
    const TickTime first = inReverse ? inStart.AddFrames(frames, rate) : inStart;
    // In playback a pull nearly always goes straight on from the last, and only adds to what the clip was fed.
    if (const TickTime firstOnTrack = first + GetOrigin();
        mLastPull.GoesStraightOn(firstOnTrack, inReverse, GetPrefetcher())) {
        Play(inStart, outBuffer, inReverse);
        const auto played = static_cast<std::int64_t>(frames);
        return mLastPull.FedOnTo(
            firstOnTrack.AddFrames(inReverse ? -played : played, rate), LastPull::kHeard);
    }
    LeadInUnlessItContinues(first, inReverse);
    Play(inStart, outBuffer, inReverse);
    RememberFed(inStart, frames, inReverse, LastPull::kHeard);
}

TickTime RealtimeAudioClipTrackItemRenderer::GetReach()
{
    return mPrimes ? TickTime::FromFrames(std::abs(mOffset.ToFrame64(GetFrameRate())), GetFrameRate())
                   : kTime_Zero;
}

unsigned RealtimeAudioClipTrackItemRenderer::CountReachFrames()
{
    return LastPull::CountReachFrames(mOffset, GetFrameRate());
}

void RealtimeAudioClipTrackItemRenderer::RunAhead(
    const OfferedPull& inPull, unsigned inFirst, unsigned inEnd, RunAheadPart inPart)
{
    if (!mPrimes)
        return;
    // The offered frames before the heard ones in the order of play, or after them.
    const FrameRate rate = GetFrameRate();
    const PrefetchRange heard = GetHeard();
    unsigned heardFirst = CountFramesBefore(heard.mStart, inPull.mStart, inPull.mFrames, rate);
    unsigned heardEnd = CountFramesBefore(heard.mEnd, inPull.mStart, inPull.mFrames, rate);
    if (heardFirst >= heardEnd)
        heardFirst = heardEnd = inPull.mReverse ? inPull.mFrames : 0;
    const bool early = (inPart == RunAheadPart::kBeforeHeard) != inPull.mReverse;
    const unsigned first = std::max(inFirst, early ? 0 : heardEnd);
    const unsigned end = std::min(inEnd, early ? heardFirst : inPull.mFrames);
    if (first < end)
        Feed(inPull.mStart.AddFrames(first, rate), end - first, inPull.mReverse, inPull.mNumber);
}

void RealtimeAudioClipTrackItemRenderer::HearAlsoOver(
    const PrefetchRange& inHeard, TickTime inOrigin, const PrefetchRange& inNoLonger)
{
    // A fade placed anew takes back what it told; a clip that fades in and out is told by both fades.
    if (const auto told = std::ranges::find(mAlsoHeard, inNoLonger); told != mAlsoHeard.end())
        mAlsoHeard.erase(told);
    if (inHeard.mStart < inHeard.mEnd)
        mAlsoHeard.push_back(inHeard);
    // An item that only a fade or another item plays lies on the track where that plays it: its offset wraps at
    // the loop points there.
    if (GetStart() == GetEnd())
        mOrigin = inOrigin;
    UpdateWhereItLies();
}

void RealtimeAudioClipTrackItemRenderer::Placed()
{
    UpdateWhereItLies();
}

/// Whether the item primes, and where a clip that it reads lies: where this one's reads land, its offset ahead of
/// the frames that read them, and heard nowhere else. So the two offsets wrap as one of their sum.
void RealtimeAudioClipTrackItemRenderer::UpdateWhereItLies()
{
    mPrimes = FindWhetherItPrimes();
    if (auto* source = Brel::Find<IPrimingItem>(mSource); source && !mResampler)
        source->HearAlsoOver({}, GetOrigin(), {});
}

/// Where the item is heard, in its own time: at its place, and wherever fades play it, next to that.
PrefetchRange RealtimeAudioClipTrackItemRenderer::GetHeard()
{
    PrefetchRange heard{GetStart() - GetOrigin(), GetEnd() - GetOrigin()};
    bool isHeard = heard.mStart < heard.mEnd;
    for (const PrefetchRange& fade : mAlsoHeard) {
        heard = isHeard ? Join(heard, fade) : fade;
        isHeard = true;
    }
    return heard;
}

/// Only a plain clip of the top sequence that a track or a fade plays, and whose effects or panner keep a history,
/// primes: one with none sounds the same wherever play enters it. A source with a history of its own, such as a
/// time-altered item or anything that holds one, is a one-way stream that a lead-in would use up; a resampled clip
/// does not read at its offset; and a nested sequence, or a clip that another reads, is read a block at a time
/// from the end in reverse, and would take a lead-in at every block.
bool RealtimeAudioClipTrackItemRenderer::FindWhetherItPrimes()
{
    if (!mKeepsHistory || GetIteration() != 0 || mResampler || GetMaxBufferSize() == 0
        || mOffset.ToFrame64(GetFrameRate()) == 0 || (GetStart() == GetEnd() && mAlsoHeard.empty())
        || mSource->IsStateful())
        return false;
    const auto* source = Brel::Find<AudioGeneratorMixin>(mSource);
    return !source || source->GetIteration() == GetIteration();
}

LoopWrap RealtimeAudioClipTrackItemRenderer::GetWrap(bool inReverse)
{
    // The loop is in the track's time, and only the top sequence loops.
    const TickTime shift = OffsetInPlayOrder(mOffset, inReverse);
    const Prefetcher& prefetcher = GetPrefetcher();
    if (GetIteration() != 0 || shift == kTime_Zero || !prefetcher.mLoopActive)
        return LoopWrap(shift);
    return mLoopWrap.WithShift(prefetcher, shift, GetFrameRate());
}

bool RealtimeAudioClipTrackItemRenderer::ContinuesTheLastPull(TickTime inFirst, bool inReverse)
{
    const TickTime first = inFirst + GetOrigin();
    const LoopPoints loop = GetPrefetcher();
    return mLastPull.GoesStraightOn(first, inReverse, loop) || mLastPull.Continues(first, inReverse, loop);
}

/// Before a pull whose first frame in the order of play is `inFirst`, feeds the reach before it unless the pull
/// continues the last.
void RealtimeAudioClipTrackItemRenderer::LeadInUnlessItContinues(TickTime inFirst, bool inReverse)
{
    if (ContinuesTheLastPull(inFirst, inReverse))
        return;
    const FrameRate rate = GetFrameRate();
    const unsigned reach = CountReachFrames();
    FeedFromFirstRead(inReverse ? inFirst : inFirst.AddFrames(-std::int64_t{reach}, rate), reach, inReverse,
        LastPull::kLeadIn);
}

/// Feeds a stretch of the track's pull `inPull` where the item is not heard: on from the last pull, or, after a
/// jump, from the first frame whose read lands where it is heard, in the reach before the stretch or in it.
void RealtimeAudioClipTrackItemRenderer::Feed(
    TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull)
{
    const FrameRate rate = GetFrameRate();
    const TickTime end = inStart.AddFrames(inFrames, rate);
    const TickTime first = inReverse ? end : inStart;
    // What was fed is not fed again, even where a pass seems to continue into it: a lead-in of `Preroll` may
    // span a whole pass.
    const TickTime origin = GetOrigin();
    if (const auto fedUpTo = mLastPull.FindFedUpTo(
            first + origin, (inReverse ? inStart : end) + origin, inReverse, GetPrefetcher(), inPull)) {
        const TickTime next = *fedUpTo - origin;
        if (inReverse && next > inStart)
            RenderDiscarded(
                inStart, static_cast<unsigned>((next - inStart).ToFrame64(rate)), inReverse, inPull);
        else if (!inReverse && next < end)
            RenderDiscarded(next, static_cast<unsigned>((end - next).ToFrame64(rate)), inReverse, inPull);
        return;
    }
    // Up to where it is heard every frame is fed; after it, none until one reads there again. Frames that read
    // nowhere it is heard are passed over, and the stretch after them goes on from them: a lead-in there would
    // feed again what was heard before them.
    if (ContinuesTheLastPull(first, inReverse)) {
        if (!mLastPull.EndsWhereHeard())
            return RenderDiscarded(inStart, inFrames, inReverse, inPull);
        if (!FeedFromFirstRead(inStart, inFrames, inReverse, inPull))
            RememberFed(inStart, inFrames, inReverse, LastPull::kHeard);
        return;
    }
    const unsigned reach = CountReachFrames();
    FeedFromFirstRead(inReverse ? inStart : inStart.AddFrames(-std::int64_t{reach}, rate), reach + inFrames,
        inReverse, inPull);
}

/// Feeds the frames of a stretch from the first whose read lands where the item is heard, in the order of play.
/// False if none does.
bool RealtimeAudioClipTrackItemRenderer::FeedFromFirstRead(
    TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull)
{
    const TickTime origin = GetOrigin();
    const FrameSpan fed = FindFramesToFeed(
        GetWrap(inReverse), inStart + origin, inFrames, inReverse, GetFrameRate(), GetHeard() + origin);
    RenderDiscarded(inStart.AddFrames(fed.mFirst, GetFrameRate()), fed.GetCount(), inReverse, inPull);
    return !fed.IsEmpty();
}

/// Renders a stretch in pieces of at most a block, in the order of play, and drops what they give.
void RealtimeAudioClipTrackItemRenderer::RenderDiscarded(
    TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull)
{
    if (inFrames == 0)
        return;
    const FrameRate rate = GetFrameRate();
    for (unsigned done = 0; done < inFrames;) {
        const unsigned frames = std::min(inFrames - done, GetMaxBufferSize());
        const unsigned first = inReverse ? inFrames - done - frames : done;
        const StackAudioBufferLease lease(*mDiscardBuffer, frames);
        Play(inStart.AddFrames(first, rate), lease.GetBuffer(), inReverse);
        done += frames;
    }
    RememberFed(inStart, inFrames, inReverse, inPull);
}

void RealtimeAudioClipTrackItemRenderer::RememberFed(
    TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull)
{
    const TickTime start = inStart + GetOrigin();
    const TickTime end = start.AddFrames(inFrames, GetFrameRate());
    mLastPull.Fed(inReverse ? end : start, inReverse ? start : end, inReverse, GetPrefetcher(), inPull);
}

void RealtimeAudioClipTrackItemRenderer::Play(TickTime inStart, AudioBuffer& outBuffer, bool inReverse)
{
    const TickTime origin = GetOrigin();
    const LoopWrap wrap = GetWrap(inReverse);
    RenderInParts(inStart + origin, outBuffer, inReverse, GetFrameRate(), std::span(&wrap, 1),
        [&](TickTime inTrackTime, AudioBuffer& ioPart) {
            const TickTime start = inTrackTime - origin;
            const TickTime localTime = start + wrap.GetShiftAt(inTrackTime);
            const TickTime parameterTime = mTimeTransform->TransformTime(localTime, 0);
            if (mResampler)
                Resample(start, parameterTime, ioPart, inReverse); // the offset is not added here
            else
                Render(localTime, parameterTime, mPanBuffer, ioPart, inReverse);
        });
}

void RealtimeAudioClipTrackItemRenderer::Resample(
    TickTime inStart, TickTime inParameterTime, AudioBuffer& outBuffer, bool inReverse)
{
    const unsigned frames = mResampler->GetInputBufferSize(outBuffer.GetBufferSize());
    const StackAudioBufferLease panned(*mPanBuffer, frames);
    const FrameRate rate = GetFrameRate();
    const TickTime wanted = inStart * mSpeed;
    const bool straightOn = !inReverse && wanted.ToFrame64(rate) == mNextWanted.ToFrame64(rate);
    mNextWanted = inReverse ? kTime_Min : inStart.AddFrames(outBuffer.GetBufferSize(), rate) * mSpeed;
    const TickTime sourceTime = TakeSourceFrames(wanted, frames, straightOn, inReverse);
    Render(sourceTime, inParameterTime, mResamplerBuffer, panned.GetBuffer(), inReverse);
    ConvertInto(*mResampler, panned.GetBuffer(), mChain.GetPanner().GetNumOutputChannels(), outBuffer);
}

/// Where the resampler's next input starts: right next to its last, unless the host has sought. A forward pull
/// that goes straight on from the last is never a seek: at a high speed the resampler's next output lies further
/// beyond the input that it has taken than a seek's distance.
TickTime RealtimeAudioClipTrackItemRenderer::TakeSourceFrames(
    TickTime inWanted, std::int64_t inFrames, bool inStraightOn, bool inReverse)
{
    const FrameRate rate = GetFrameRate();
    const TickTime adjoining = inReverse ? mSourcePosition.AddFrames(-inFrames, rate) : mSourcePosition;
    const TickTime drift = inWanted.AlignToFrame(rate) - adjoining.AlignToFrame(rate);
    const bool sought = !inStraightOn && std::abs(drift.ToFrame64(rate)) > kMaxDriftFrames;
    const TickTime start = sought ? inWanted : adjoining;
    mSourcePosition = inReverse ? start : start.AddFrames(inFrames, rate);
    return start;
}

void RealtimeAudioClipTrackItemRenderer::Render(TickTime inSourceTime, TickTime inParameterTime,
    TempBufferSlot inScratch, AudioBuffer& outBuffer, bool inReverse)
{
    ChainPass pass(mChain, GetNumWorkingChannels(), inScratch, outBuffer);
    ReadSource(inSourceTime, pass.GetSignal());
    if (inReverse)
        pass.GetSignal().Reverse();
    if (!pass.HasWork())
        return;

    const unsigned frames = outBuffer.GetBufferSize();
    const auto clock = ParameterClock::ForBlock(inParameterTime, frames, GetFrameRate(), inReverse, mGrid);
    if (!inReverse && mChain.IsSteady(clock, frames))
        RunWhole(pass, clock.mTime);
    else
        RunInIntervals(pass, clock);
}

} // namespace Cx
