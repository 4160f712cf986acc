/*
 * Mixes two generators into one block while the transition's gains move from one to the other. A
 * block takes the gains at its two ends, renders the outgoing side into a leased buffer and the
 * incoming side into the output, then ramps and sums them there. Whatever comes in the fade's own
 * time, such as pulls, prefetches and heard ranges, has a side's shift added before it is passed
 * on. The sides' channel counts size the buffers, so both sides have to be stored before these are
 * reserved.
 */
#include "AudioRender/Items/AudioTransitionRenderer.h"

#include "AudioRender/Parameters/ParameterOwnerMixin.h"
#include "SampleBuffers/SampleLoops.h"

#include <algorithm>
#include <utility>

namespace Cx {

namespace {

using SampleLoops::Ramp;

const auto kAudioTransitionRendererBufferName = ImmutableString::CreateStatic("AudioTransitionRenderer");
const auto kIncomingBufferName = ImmutableString::CreateStatic("AudioTransitionRenderer::Incoming");

// The step is set so that the ramp reaches its end value one frame after the block. From 0 to 1
// over 4 frames the gains are 0, 0.25, 0.5 and 0.75, and the next block starts at 1.
Ramp RampBetween(float inFirst, float inAfterLast, unsigned inFrames)
{
    return {inFirst, (inAfterLast - inFirst) / static_cast<float>(inFrames)};
}

// Mixes in place: the incoming signal is scaled first, so that its gain does not touch the
// outgoing signal added after it. The channel count is that of `ioIncoming`; further outgoing
// channels are left out.
void Crossfade(
    const AudioBuffer& inOutgoing, Ramp inOutgoingGain, AudioBuffer& ioIncoming, Ramp inIncomingGain)
{
    const unsigned frames = ioIncoming.GetBufferSize();
    for (unsigned channel = 0; channel < ioIncoming.GetNumChannels(); ++channel) {
        if (!ioIncoming.IsChannelZero(channel))
            SampleLoops::Scale(ioIncoming[channel], inIncomingGain, ioIncoming[channel], frames);
        // A narrower outgoing side adds nothing to the channels that it lacks, which then hold the
        // incoming side alone.
        if (channel < inOutgoing.GetNumChannels() && !inOutgoing.IsChannelZero(channel))
            SampleLoops::Add(inOutgoing[channel], inOutgoingGain, ioIncoming[channel], frames);
    }
    // The sum may have put signal into channels still marked silent. With the mark left on, a
    // later stage that skips silent channels, as the loop above does, would drop it.
    if (!inOutgoing.IsZero())
        ioIncoming.NoLongerZero();
}

} // namespace

Result AudioTransitionRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IAudioTransition>& inTransition, const Side& inOutgoing, const Side& inIncoming,
    TickTime inDuration)
{
    const Result result = AudioRenderContextClient::Init(inContext, inRate);
    mTransition = inTransition;
    mOutgoing = inOutgoing;
    mIncoming = inIncoming;
    mDuration = inDuration;
    SetUpBuffers();
    return RefuseIfTooWide(result, mNumChannels);
}

// Both sides are cloned, so that the copies do not advance each other's generators, while the
// transition itself is shared.
void AudioTransitionRenderer::CopyFrom(const AudioTransitionRenderer& inOther)
{
    AudioRenderContextClient::CopyFrom(inOther);
    CopyTimes(inOther);
    mTransition = inOther.mTransition;
    mOutgoing = {inOther.mOutgoing.mGenerator->Clone(), inOther.mOutgoing.mShift};
    mIncoming = {inOther.mIncoming.mGenerator->Clone(), inOther.mIncoming.mShift};
    mDuration = inOther.mDuration;
    // Kept so that the clone, when it is placed, takes back the range that the original told its
    // sides.
    mToldHeard = inOther.mToldHeard;
    // The clone mixes as many channels as the original, as a track's clone does. A side that reads the one
    // silent renderer tells the layout that was last asked of that, which may have changed since.
    mNumChannels = inOther.mNumChannels;
    mNumIncomingChannels = inOther.mNumIncomingChannels;
    mOutgoingBuffer = inOther.mOutgoingBuffer;
    mIncomingBuffer = inOther.mIncomingBuffer;
}

// With an incoming side of 6 channels and an outgoing one of 2, both buffers get 6; the other way
// round, the outgoing buffer gets 6 and the incoming one 2.
void AudioTransitionRenderer::SetUpBuffers()
{
    mNumIncomingChannels = GetWorkingChannelCount(mIncoming.mGenerator);
    mNumChannels = std::max(mNumIncomingChannels, GetWorkingChannelCount(mOutgoing.mGenerator));
    mOutgoingBuffer = ReserveTempBuffer(mNumChannels, GetMaxBufferSize(), kAudioTransitionRendererBufferName);
    mIncomingBuffer = ReserveTempBuffer(mNumIncomingChannels, GetMaxBufferSize(), kIncomingBufferName);
}

// The outgoing side decides the format that the fade reports, and the incoming one does so only
// where the outgoing offers no `IAudioGeneratorPrivate`. The output can therefore be narrower than
// the incoming side, which `RenderIncoming` allows for.
IAudioGeneratorPrivate& AudioTransitionRenderer::GetLeadingFormat() const
{
    auto* outgoing = Brel::Find<IAudioGeneratorPrivate>(mOutgoing.mGenerator);
    return outgoing ? *outgoing : GetFormat(mIncoming.mGenerator);
}

unsigned AudioTransitionRenderer::GetNumHiddenOutputChannels()
{
    return std::max(
        GetWidenedChannelCount(mOutgoing.mGenerator), GetWidenedChannelCount(mIncoming.mGenerator));
}

// One side that carries state from pull to pull is enough to make the whole fade stateful.
bool AudioTransitionRenderer::IsStateful()
{
    return mOutgoing.mGenerator->IsStateful() || mIncoming.mGenerator->IsStateful();
}

void AudioTransitionRenderer::Preroll()
{
    PrerollUntil(GetFirstHeard(GetContext().GetStartTime()));
}

void AudioTransitionRenderer::PrerollUntil(TickTime inFirstHeard)
{
    // The incoming clip is heard here first, before its own place on the track. Items are prerolled in the
    // order of time, and only once, so this comes first.
    Cx::PrerollUntil(mOutgoing.mGenerator, inFirstHeard + mOutgoing.mShift);
    Cx::PrerollUntil(mIncoming.mGenerator, inFirstHeard + mIncoming.mShift);
}

void AudioTransitionRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    mOutgoing.mGenerator->Prefetch(inRange + mOutgoing.mShift, inSynchronous);
    mIncoming.mGenerator->Prefetch(inRange + mIncoming.mShift, inSynchronous);
}

// The longer reach counts, since one run-ahead serves both sides: with 100 and 250 frames it is
// 250. A side that is no `IPrimingItem` asks for none.
TickTime AudioTransitionRenderer::GetReach()
{
    const auto reachOf = [](const Side& inSide) {
        auto* side = Brel::Find<IPrimingItem>(inSide.mGenerator);
        return side ? side->GetReach() : kTime_Zero;
    };
    return std::max(reachOf(mOutgoing), reachOf(mIncoming));
}

void AudioTransitionRenderer::Placed()
{
    // Placed anew, the fade no longer plays its sides where it did.
    const PrefetchRange heard{GetStart() - GetOrigin(), GetEnd() - GetOrigin()};
    // The exchange stores the new range and hands over the old one in one step, so each side can
    // drop exactly what it was told before.
    HearAlsoOver(heard, GetOrigin(), std::exchange(mToldHeard, heard));
}

// The shift is added to the ranges and taken from the origin, so that the track time stays the
// same. With an origin of 10 s and a shift of 3 s, the fade's 2 s is the side's 5 s at origin 7 s,
// and both lie at 12 s.
void AudioTransitionRenderer::HearAlsoOver(
    const PrefetchRange& inHeard, TickTime inOrigin, const PrefetchRange& inNoLonger)
{
    for (const Side* side : {&mOutgoing, &mIncoming}) {
        if (auto* generator = Brel::Find<IPrimingItem>(side->mGenerator))
            generator->HearAlsoOver(
                inHeard + side->mShift, inOrigin - side->mShift, inNoLonger + side->mShift);
    }
}

/// Each side knows that the fade plays it, and runs ahead around the fade and its own place.
void AudioTransitionRenderer::RunAhead(
    const OfferedPull& inPull, unsigned inFirst, unsigned inEnd, RunAheadPart inPart)
{
    // Only the start moves to the side's time. `inFirst` and `inEnd` count from that start and
    // hold as they are, and the pull keeps its number, by which a side knows what it was fed
    // earlier in the same pull.
    for (const Side* side : {&mOutgoing, &mIncoming}) {
        if (auto* generator = Brel::Find<IPrimingItem>(side->mGenerator))
            generator->RunAhead(
                {inPull.mStart + side->mShift, inPull.mFrames, inPull.mReverse, inPull.mNumber}, inFirst,
                inEnd, inPart);
    }
}

void AudioTransitionRenderer::CollectLiveParameters(LiveAudioParameterMap& ioParameters)
{
    CollectLiveParametersOf(mOutgoing.mGenerator, ioParameters);
    CollectLiveParametersOf(mIncoming.mGenerator, ioParameters);
}

void AudioTransitionRenderer::GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (!AcceptsBlock(outBuffer))
        return;
    const unsigned frames = outBuffer.GetBufferSize();
    const Gains first = GetGainsAt(inStart);
    // Taken at the frame after the last, which is where the next forward block takes its first
    // gains.
    const Gains afterLast = GetGainsAt(inStart.AddFrames(frames, GetFrameRate()));

    // The lease has to last until the crossfade has read the buffer.
    const StackAudioBufferLease lease(*mOutgoingBuffer, frames);
    AudioBuffer& outgoing = lease.GetBuffer();
    mOutgoing.mGenerator->GetAudio(inStart + mOutgoing.mShift, outgoing, inReverse);
    RenderIncoming(inStart + mIncoming.mShift, outBuffer, inReverse);

    // The gains ramp in forward time, so that a reversed block is exactly the forward one turned around.
    if (inReverse) {
        outgoing.Reverse();
        outBuffer.Reverse();
    }
    Crossfade(outgoing, RampBetween(first.mOutgoing, afterLast.mOutgoing, frames), outBuffer,
        RampBetween(first.mIncoming, afterLast.mIncoming, frames));
    // Only the output is turned back, as the outgoing buffer is not read again.
    if (inReverse)
        outBuffer.Reverse();
}

auto AudioTransitionRenderer::GetGainsAt(TickTime inTime) const -> Gains
{
    // At 1 s of a 4 s fade the progress is 0.25. A fade of no length counts as finished, which
    // avoids a division by zero. Times outside the fade give a progress below 0 or above 1, passed
    // on unclamped.
    const float progress = mDuration == kTime_Zero ? 1.0f : static_cast<float>(inTime / mDuration);
    Gains gains;
    mTransition->GetGains(progress, &gains.mOutgoing, &gains.mIncoming);
    return gains;
}

void AudioTransitionRenderer::RenderIncoming(TickTime inStart, AudioBuffer& outBuffer, bool inReverse) const
{
    if (outBuffer.GetNumChannels() >= mNumIncomingChannels) {
        // `Crossfade` works on what the buffer holds, so channels that the incoming side leaves
        // unwritten have to be silent beforehand.
        outBuffer.Zero();
        return mIncoming.mGenerator->GetAudio(inStart, outBuffer, inReverse);
    }
    // The transition has told its parent the outgoing side's width, and this side is wider.
    const StackAudioBufferLease wide(*mIncomingBuffer, outBuffer.GetBufferSize());
    mIncoming.mGenerator->GetAudio(inStart, wide.GetBuffer(), inReverse);
    outBuffer.CopyFrom(wide.GetBuffer());
}

} // namespace Cx
