/*
 * Passes blocks through an effect, or through a delay as long as its latency while the bypass
 * switch is set. `Init` and `CopyFrom` both end in `Prepare`, which readies the effect and sizes
 * the delay, and so must come before the first block. Parameter values reach the effect through
 * controls attached to the parameter objects, or are pushed by `UpdateParameterValues`.
 */
#include "AudioRender/Processors/AudioFilterRenderer.h"

#include "AudioRender/Context/Creator.h"

#include <algorithm>

namespace Cx {

namespace {

/// The effect's own parameters follow it.
constexpr std::size_t kBypassIndex = 0;

} // namespace

AudioFilterRenderer::~AudioFilterRenderer()
{
    if (mFilter)
        mFilter->EndProcessing();
    if (mSecondFilter)
        mSecondFilter->EndProcessing();
}

Result AudioFilterRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IAudioFilter>& inFilter, const InterfaceRef<IAudioFilter>& inSecondFilter,
    bool inLiveFlag, const AudioParameterList& inParams, const AudioChannelLayout& inLayout)
{
    // The host has wired its own parameter objects to its effect. Clones of them are not wired, so their
    // values are pushed into the effect; a stateful effect is never given clones.
    AudioRenderContext& context = AudioRenderContext::From(inContext);
    const bool isStateless = !inFilter->IsStateful();
    InitParameters(inParams, inRate, context,
        {.mBooleanIndex = kBypassIndex,
            .mComponentFlag = context.GetConstructor().GetComponentFlags().mFilter,
            .mLiveFlag = inLiveFlag,
            .mAllowClone = isStateless});
    // The same condition under which `InitParameters` takes clones, so values are pushed just when
    // the parameters are not wired to the effect.
    mPushParameters = isStateless && context.IsNestedOrNotRealtime();

    mFilter = inFilter;
    mSecondFilter = inSecondFilter;
    mNumChannels = inLayout.size();
    Prepare(inRate, context.GetMaxBufferSize());
    return kResult_Success;
}

void AudioFilterRenderer::CopyFrom(const AudioFilterRenderer& inOther, FrameRate inRate,
    unsigned inMaxBufferSize, unsigned inParameterBlockSize)
{
    CloneParameters(inOther, inRate, inParameterBlockSize);
    mFilter = inOther.mFilter->Clone();
    // Needs the cloned parameters and the cloned effect in place. The controls carry the values
    // here, so `mPushParameters` keeps its default of false.
    AttachFilterControls(mFilter);
    mSecondFilter = inOther.mSecondFilter;
    mNumChannels = inOther.mNumChannels;
    Prepare(inRate, inMaxBufferSize);
}

void AudioFilterRenderer::Prepare(FrameRate inRate, unsigned inMaxBufferSize)
{
    mMaxBufferSize = inMaxBufferSize;
    mFilter->PrepareToProcess(inMaxBufferSize, inRate, mNumChannels);
    if (mSecondFilter)
        mSecondFilter->PrepareToProcess(inMaxBufferSize, inRate, mNumChannels);

    // Read after the effect has been told its rate and block size, on which its latency may
    // depend. A negative latency counts as 0.
    const unsigned channels = std::min(mFilter->GetNumChannels(), kMaxAudioBufferChannels);
    mDryDelay.Init(channels, static_cast<unsigned>(std::max(mFilter->GetLatency(), 0)), inMaxBufferSize);
}

InterfaceRef<IAudioProcessor> AudioFilterRenderer::Clone(
    const FrameRate& inRate, unsigned inMaxBufferSize, unsigned inParameterBlockSize)
{
    return CreateCopy(*this, inRate, inMaxBufferSize, inParameterBlockSize);
}

void AudioFilterRenderer::UpdateParameterValues(TickTime inTime)
{
    ParameterOwnerMixin::UpdateParameterValues(inTime);
    if (!mPushParameters)
        return;
    // The switch takes index 0, so parameter 3 goes to the effect's parameter 2.
    for (unsigned i = kBypassIndex + 1; i < GetNumParameterValues(); ++i)
        mFilter->SetParameter(i - 1, GetParameterValue(i, 0.0f));
}

void AudioFilterRenderer::ProcessAudioData(AudioBuffer& ioBuffer)
{
    if (!KELO_EXPECTS(ioBuffer.GetBufferSize() <= mMaxBufferSize))
        return ioBuffer.Zero();
    if (GetBooleanValue())
        return Bypass(ioBuffer);

    // Makes the next bypassed block start from an emptied ring.
    mDryDelayIsRunning = false;
    mFilter->ProcessAudioData(ioBuffer);
    ioBuffer.NoLongerZero(); // an effect may sound on silence
}

void AudioFilterRenderer::Bypass(AudioBuffer& ioBuffer)
{
    const bool wasRunning = std::exchange(mDryDelayIsRunning, mFilter->GetLatency() > 0);
    // Without latency the dry block is already in its place in time.
    if (!mDryDelayIsRunning)
        return;
    if (!wasRunning) {
        // What is in the ring dates from the last time the effect was bypassed.
        mDryDelay.Zero();
        mDryDelay.NoLongerZero();
    }
    // Written first, because a latency shorter than the block needs samples of this same block:
    // with a latency of 64 and a block of 512 frames, the last 448 out are its first 448 in.
    mDryDelay.Write(ioBuffer);
    mDryDelay.Read(ioBuffer);
    // The ring may still give out sound when the block came in silent.
    ioBuffer.NoLongerZero();
}

} // namespace Cx
