#include "AudioRender/Items/RealtimeAudioClipTrackItemRenderer.h"

#include "AudioRender/Context/FramesBefore.h"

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

/// Gives `inUse`, in the order of play, the pieces of a pull of `inFrames` from `inStart` whose frames read
/// inside `inInside` through `inWrap`.
template <class Use>
void ForEachReadInside(const LoopWrap& inWrap, TickTime inStart, unsigned inFrames, bool inReverse,
    FrameRate inRate, const PrefetchRange& inInside, Use inUse)
{
    const auto before = [&](TickTime inEdge) { return CountFramesBefore(inEdge, inStart, inFrames, inRate); };
    const auto usePart = [&](unsigned inFirst, unsigned inEnd) {
        const TickTime shift = inWrap.GetShiftAt(inStart.AddFrames(inFirst, inRate));
        const unsigned first = std::max(inFirst, before(inInside.mStart - shift));
        const unsigned end = std::min(inEnd, before(inInside.mEnd - shift));
        if (first < end)
            inUse(inStart.AddFrames(first, inRate), end - first);
    };

    if (!inReverse) {
        for (unsigned first = 0, end; first < inFrames; first = end) {
            end = inWrap.GetNextCut(inStart, first, inFrames);
            usePart(first, end);
        }
        return;
    }
    for (unsigned end = inFrames, first; end > 0; end = first) {
        first = inWrap.GetPreviousCut(inStart, end, inFrames);
        usePart(first, end);
    }
}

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
    return Failed(result) ? result : SetUpBuffers();
}

void RealtimeAudioClipTrackItemRenderer::CopyFrom(const RealtimeAudioClipTrackItemRenderer& inOther)
{
    AudioClipTrackItemMixin::CopyFrom(inOther);
    CopyTimes(inOther);
    mSpeed = inOther.mSpeed;
    mOffset = inOther.mOffset;
    mPrerolled = inOther.mPrerolled;
    mPlayed = inOther.mPlayed;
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
    mSource->Preroll();
    // Before its time zero, a clip reads the silence before its media. The lead-in goes on into the first
    // pull, which so renders no lead-in of its own.
    Remember(inFirstHeard.AddFrames(-std::max(mOffset.ToFrame32(GetFrameRate()), 0), GetFrameRate()), false);
    RenderLeadIn(inFirstHeard, mOffset, GetNumWorkingChannels());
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
    const TickTime end = inStart.AddFrames(outBuffer.GetBufferSize(), GetFrameRate());
    PrimeIfJumped(inReverse ? end : inStart, inReverse);
    Play(inStart, outBuffer, inReverse);
    Remember(inReverse ? inStart : end, inReverse);
}

TickTime RealtimeAudioClipTrackItemRenderer::GetReach()
{
    return mPrimes ? TickTime::FromFrames(std::abs(mOffset.ToFrame64(GetFrameRate())), GetFrameRate())
                   : kTime_Zero;
}

void RealtimeAudioClipTrackItemRenderer::RunAhead(TickTime inStart, unsigned inFrames, unsigned inFirst,
    unsigned inEnd, bool inReverse, RunAheadPart inPart)
{
    if (!mPrimes)
        return;
    // The offered frames before the heard ones in the order of play, or after them.
    const FrameRate rate = GetFrameRate();
    const TickTime origin = GetOrigin();
    const PrefetchRange heard = GetHeard() + origin;
    const TickTime start = inStart + origin;
    unsigned heardFirst = CountFramesBefore(heard.mStart, start, inFrames, rate);
    unsigned heardEnd = CountFramesBefore(heard.mEnd, start, inFrames, rate);
    if (heardFirst >= heardEnd)
        heardFirst = heardEnd = inReverse ? inFrames : 0;
    const bool early = (inPart == RunAheadPart::kBeforeHeard) != inReverse;
    const unsigned first = std::max(inFirst, early ? 0 : heardEnd);
    const unsigned end = std::min(inEnd, early ? heardFirst : inFrames);
    if (first >= end)
        return;

    ForEachReadInside(GetWrap(inReverse), start.AddFrames(first, rate), end - first, inReverse, rate, heard,
        [&](TickTime inPieceStart, unsigned inPieceFrames) {
            TickTime pieceStart = inPieceStart - origin;
            SkipRendered(pieceStart, inPieceFrames, inReverse);
            if (inPieceFrames == 0)
                return;
            PrimeIfJumped(inReverse ? pieceStart.AddFrames(inPieceFrames, rate) : pieceStart, inReverse);
            RenderDiscarded(pieceStart, inPieceFrames, inReverse);
        });
}

void RealtimeAudioClipTrackItemRenderer::HearAlsoOver(const PrefetchRange& inHeard)
{
    if (inHeard.mStart < inHeard.mEnd)
        mAlsoHeard = mAlsoHeard ? Join(*mAlsoHeard, inHeard) : inHeard;
}

/// Where the item is heard, in its own time: at its place, and wherever fades play it, next to that.
PrefetchRange RealtimeAudioClipTrackItemRenderer::GetHeard()
{
    const PrefetchRange place{GetStart() - GetOrigin(), GetEnd() - GetOrigin()};
    if (!mAlsoHeard)
        return place;
    return place.mStart < place.mEnd ? Join(place, *mAlsoHeard) : *mAlsoHeard;
}

/// Only a plain clip of the top sequence primes. A source with a history of its own, such as a time-altered
/// item or anything that holds one, is a one-way stream that a lead-in would use up; a resampled clip does not
/// read at its offset; and a nested sequence, read a block at a time from the end in reverse, would take a
/// lead-in at every block.
bool RealtimeAudioClipTrackItemRenderer::FindWhetherItPrimes()
{
    if (GetIteration() != 0 || mResampler || GetMaxBufferSize() == 0 || mOffset.ToFrame64(GetFrameRate()) == 0
        || mSource->IsStateful())
        return false;
    const auto* source = Brel::Find<AudioGeneratorMixin>(mSource);
    return !source || source->GetIteration() == GetIteration();
}

LoopWrap RealtimeAudioClipTrackItemRenderer::GetWrap(bool inReverse)
{
    // The loop is in the track's time, and only the top sequence loops.
    const TickTime shift = OffsetInPlayOrder(mOffset, inReverse);
    return GetIteration() == 0 ? LoopWrap(GetPrefetcher(), shift, GetFrameRate()) : LoopWrap(shift);
}

/// Whether a pull whose first frame in the order of play is `inFirst` goes on from the last: where that left
/// off, or at the loop's start right after the end of a pass, with the frames before it reading where they
/// did. A change of the loop within a reach of the pull is a jump.
bool RealtimeAudioClipTrackItemRenderer::GoesOn(TickTime inFirst, bool inReverse)
{
    if (!mPlayed || mPlayed->mReverse != inReverse)
        return false;
    if (inFirst != mPlayed->mNext) {
        const std::int64_t passFrames = CountFramesOfPass(GetPrefetcher(), GetFrameRate());
        if (passFrames == 0)
            return false;
        const TickTime loopStart = GetPrefetcher().mLoopStart - GetOrigin();
        const TickTime passEnd = loopStart.AddFrames(passFrames, GetFrameRate());
        if (inReverse ? inFirst != passEnd || mPlayed->mNext != loopStart
                      : inFirst != loopStart || mPlayed->mNext != passEnd)
            return false;
    }
    return !ReadsOtherwiseBefore(inFirst, inReverse);
}

/// Whether the loop has changed since the last pull so that the reach's frames before `inFirst`, in the order
/// of play, now read elsewhere.
bool RealtimeAudioClipTrackItemRenderer::ReadsOtherwiseBefore(TickTime inFirst, bool inReverse)
{
    const Prefetcher& loop = GetPrefetcher();
    const Prefetcher& played = mPlayed->mLoop;
    if (loop.mLoopActive == played.mLoopActive && loop.mLoopStart == played.mLoopStart
        && loop.mLoopEnd == played.mLoopEnd && loop.mLoopDirection == played.mLoopDirection)
        return false;
    const FrameRate rate = GetFrameRate();
    const TickTime reach = GetReach();
    const auto frames = static_cast<unsigned>(reach.ToFrame64(rate));
    const TickTime start = (inReverse ? inFirst : inFirst - reach) + GetOrigin();
    const LoopWrap now = GetWrap(inReverse);
    const LoopWrap before(played, OffsetInPlayOrder(mOffset, inReverse), rate);
    for (unsigned first = 0; first < frames;) {
        const TickTime time = start.AddFrames(first, rate);
        if (now.GetShiftAt(time) != before.GetShiftAt(time))
            return true;
        first = std::min(now.GetNextCut(start, first, frames), before.GetNextCut(start, first, frames));
    }
    return false;
}

/// After a jump, renders the reach's frames before `inFirst` in the order of play, those that read inside the
/// item. Where play first reaches the item's reads there are none.
void RealtimeAudioClipTrackItemRenderer::PrimeIfJumped(TickTime inFirst, bool inReverse)
{
    if (GoesOn(inFirst, inReverse))
        return;
    const TickTime reach = GetReach();
    const auto frames = static_cast<unsigned>(reach.ToFrame64(GetFrameRate()));
    const TickTime origin = GetOrigin();
    const TickTime start = (inReverse ? inFirst : inFirst - reach) + origin;
    ForEachReadInside(GetWrap(inReverse), start, frames, inReverse, GetFrameRate(), GetHeard() + origin,
        [&](TickTime inPieceStart, unsigned inPieceFrames) {
            RenderDiscarded(inPieceStart - origin, inPieceFrames, inReverse);
        });
}

/// Leaves out of a run-ahead what the item rendered last, as `Preroll` does: a stretch that the last pull
/// left off inside, within a reach of where it starts in the order of play.
void RealtimeAudioClipTrackItemRenderer::SkipRendered(TickTime& ioStart, unsigned& ioFrames, bool inReverse)
{
    if (!mPlayed || mPlayed->mReverse != inReverse)
        return;
    const FrameRate rate = GetFrameRate();
    const TickTime end = ioStart.AddFrames(ioFrames, rate);
    const TickTime reach = GetReach();
    const TickTime next = mPlayed->mNext;
    if (!inReverse && next > ioStart && next <= ioStart + reach) {
        ioStart = std::min(next, end);
        ioFrames = static_cast<unsigned>((end - ioStart).ToFrame64(rate));
    } else if (inReverse && next < end && next >= end - reach) {
        ioFrames = static_cast<unsigned>((std::max(next, ioStart) - ioStart).ToFrame64(rate));
    }
}

/// Renders a stretch in pieces of at most a block, in the order of play, and drops what they give.
void RealtimeAudioClipTrackItemRenderer::RenderDiscarded(TickTime inStart, unsigned inFrames, bool inReverse)
{
    const FrameRate rate = GetFrameRate();
    for (unsigned done = 0; done < inFrames;) {
        const unsigned frames = std::min(inFrames - done, GetMaxBufferSize());
        const unsigned first = inReverse ? inFrames - done - frames : done;
        const StackAudioBufferLease lease(*mDiscardBuffer, frames);
        Play(inStart.AddFrames(first, rate), lease.GetBuffer(), inReverse);
        done += frames;
    }
    Remember(inReverse ? inStart : inStart.AddFrames(inFrames, rate), inReverse);
}

void RealtimeAudioClipTrackItemRenderer::Remember(TickTime inNext, bool inReverse)
{
    const Prefetcher& loop = GetPrefetcher();
    if (!mPlayed)
        mPlayed.emplace();
    mPlayed->mNext = inNext;
    mPlayed->mReverse = inReverse;
    mPlayed->mLoop.mLoopStart = loop.mLoopStart;
    mPlayed->mLoop.mLoopEnd = loop.mLoopEnd;
    mPlayed->mLoop.mLoopActive = loop.mLoopActive;
    mPlayed->mLoop.mLoopDirection = loop.mLoopDirection;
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
    const TickTime sourceTime = TakeSourceFrames(inStart * mSpeed, frames, inReverse);
    Render(sourceTime, inParameterTime, mResamplerBuffer, panned.GetBuffer(), inReverse);
    ConvertInto(*mResampler, panned.GetBuffer(), mChain.GetPanner().GetNumOutputChannels(), outBuffer);
}

/// Where the resampler's next input starts: right next to its last, unless the host has sought.
TickTime RealtimeAudioClipTrackItemRenderer::TakeSourceFrames(
    TickTime inWanted, std::int64_t inFrames, bool inReverse)
{
    const FrameRate rate = GetFrameRate();
    const TickTime adjoining = inReverse ? mSourcePosition.AddFrames(-inFrames, rate) : mSourcePosition;
    const TickTime drift = inWanted.AlignToFrame(rate) - adjoining.AlignToFrame(rate);
    const TickTime start = std::abs(drift.ToFrame64(rate)) > kMaxDriftFrames ? inWanted : adjoining;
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
