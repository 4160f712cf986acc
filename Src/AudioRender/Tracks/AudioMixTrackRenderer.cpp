/*
 * Pulls one input into a signal buffer and sends it through the chain, output delay and mute of
 * the base class. Init and CopyFrom keep the input together with a raw pointer to its part
 * interface, if it has one, so that a cut block can ask for just the part being rendered. The base
 * class calls RenderPart for a whole pull as well as for a single part.
 */
#include "AudioRender/Tracks/AudioMixTrackRenderer.h"

#include <algorithm>

namespace Cx {

namespace {

const auto kAudioMixTrackRendererBufferName = ImmutableString::CreateStatic("AudioMixTrackRenderer");

} // namespace

Result AudioMixTrackRenderer::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const InterfaceRef<IAudioGenerator>& inInput, const AudioTrackInputs& inInputs)
{
    const Result result = AudioTrackMixin::Init(inContext, inRate, inInputs);
    mChain.GetPanner().Require();
    mInput = inInput;
    mPartInput = Brel::Find<IBlockPartInput>(mInput);
    InitCache(mChain.GetPanner().GetPanProcessorChannelCount());
    // Takes the wider of the layout and what the processors see: a layout of 2 channels with a
    // panner that takes 6 reserves 6.
    mScratch = ReserveTempBuffer(std::max(GetNumChannels(), GetNumSignalChannels()), GetMaxBufferSize(),
        kAudioMixTrackRendererBufferName);
    // A failure from the first step is carried to here, and Complete then leaves the track
    // unregistered.
    return Complete(result, inInputs.mKey, GetNumSignalChannels());
}

void AudioMixTrackRenderer::CopyFrom(const AudioMixTrackRenderer& inOther)
{
    mInput = inOther.mInput->Clone();
    // Looked up again on the clone, since the other track's pointer leads to its own input.
    mPartInput = Brel::Find<IBlockPartInput>(mInput);
    CopyStages(inOther);
    mScratch = inOther.mScratch;
}

unsigned AudioMixTrackRenderer::GetNumSignalChannels()
{
    const PannerSlot& panner = mChain.GetPanner();
    return panner.IsPassThrough() ? GetNumChannels() : panner.GetNumInputChannels();
}

void AudioMixTrackRenderer::Prefetch(const PrefetchRange& inRange, bool inSynchronous)
{
    mInput->Prefetch(inRange, inSynchronous);
}

void AudioMixTrackRenderer::RenderPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse)
{
    if (!AcceptsPull(outBuffer))
        return;

    ChainPass pass(mChain, GetNumSignalChannels(), mScratch, outBuffer);
    // Muting skips only the pull. The chain and the delay line still run, and DelayAndMute
    // silences the result.
    if (!IsMuted())
        RenderInput(inStart, pass.GetSignal(), inReverse);

    // The sends go without their delays.
    const unsigned frames = outBuffer.GetBufferSize();
    const auto clock = ParameterClock::ForBlock(inStart, frames, GetFrameRate(), inReverse, mGrid);
    const auto run = [&](unsigned inFrames) { pass.Run(inFrames); };
    RunChain(pass, clock, frames, inReverse, run);
    DelayAndMute(outBuffer);
}

void AudioMixTrackRenderer::RenderInput(const TickTime& inStart, AudioBuffer& outSignal, bool inReverse)
{
    // With 2 signal channels and an output of 6, the input gets a view of 2 channels. The call
    // recurses once, as the view is no longer too wide.
    if (const unsigned channels = GetNumSignalChannels(); outSignal.GetNumChannels() > channels) {
        AudioSubBuffer heard(channels, outSignal);
        return RenderInput(inStart, heard, inReverse);
    }
    if (mPartInput)
        mPartInput->GetPart(inStart, outSignal, inReverse, GetPart());
    else
        mInput->GetAudio(inStart, outSignal, inReverse);
}

void AudioMixTrackRenderer::AddCachedPart(AudioBuffer& ioBuffer, unsigned inOffset)
{
    AudioTrackMixin::AddCachedPart(ioBuffer, inOffset);
    // A silent cache adds nothing, so only then may the buffer keep its zero flag.
    if (!HasSilentCache())
        ioBuffer.NoLongerZero();
}

} // namespace Cx
