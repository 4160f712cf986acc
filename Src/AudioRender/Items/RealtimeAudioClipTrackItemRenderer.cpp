#include "AudioRender/Items/RealtimeAudioClipTrackItemRenderer.h"

#include "AudioRender/Context/LoopWrap.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace Cx {

namespace {

const auto kPanBufferName = ImmutableString::CreateStatic("RealtimeAudioClipTrackItemRenderer::Pan");
const auto kResamplerBufferName
    = ImmutableString::CreateStatic("RealtimeAudioClipTrackItemRenderer::Resampler");

/// Room for what the resampler asks for beyond a block's share of the source.
constexpr double kResamplerMarginFrames = 2048.0;

/// The resampler reads a few frames ahead. A pull further than this from where it stands is a seek.
constexpr std::int64_t kMaxDriftFrames = 16;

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
    // Before its time zero, a clip reads the silence before its media.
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

    // The loop is in the track's time, and only the top sequence loops.
    const TickTime origin = GetOrigin();
    const TickTime shift = OffsetInPlayOrder(mOffset, inReverse);
    const LoopWrap wrap
        = GetIteration() == 0 ? LoopWrap(GetPrefetcher(), shift, GetFrameRate()) : LoopWrap(shift);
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
