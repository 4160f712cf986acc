/*
 * Holds what a clip item needs to render: a source to read, a chain of effects and panner to run,
 * and a grid that times parameter updates. `Init` or `CopyFrom` must fill these first. Source
 * reads and chain runs are both split so that no piece exceeds the maximum buffer size.
 */
#include "AudioRender/Items/AudioClipTrackItemMixin.h"

#include <Cantrix/AudioResamplerFactory.h>

#include <algorithm>
#include <limits>

namespace Cx {

Result AudioClipTrackItemMixin::Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
    const AudioClipTrackItemInputs& inInputs)
{
    const Result result = AudioRenderContextClient::Init(inContext, inRate);
    mSource = inInputs.mSource;
    mChain = ProcessorChain(inInputs.mEffects, inInputs.mPanner);
    mGrid = ParameterGrid(GetParameterBlockSize());
    mTimeTransform = inInputs.mTimeTransform;
    // A width refusal replaces the base result; otherwise that result is returned, failed or not,
    // with the members set either way.
    return RefuseIfTooWide(result, GetNumWorkingChannels());
}

void AudioClipTrackItemMixin::CopyFrom(const AudioClipTrackItemMixin& inOther)
{
    AudioRenderContextClient::CopyFrom(inOther);
    mSource = inOther.mSource->Clone();
    mChain = inOther.mChain.Clone(*this);
    // Built anew rather than copied, so the copy does not inherit how far the original is into an
    // interval.
    mGrid = ParameterGrid(GetParameterBlockSize());
    mTimeTransform = inOther.mTimeTransform;
}

unsigned AudioClipTrackItemMixin::GetNumOutputChannels()
{
    return mChain.GetPanner().Get() ? mChain.GetPanner().GetNumOutputChannels() : GetNumChannels();
}

// Requires a panner, whose output width sets the resampler's channels.
InterfaceRef<IAudioResampler> AudioClipTrackItemMixin::CreateResampler(
    kelomediatypes::RenderQuality inQuality, double inSpeed, bool inHighQuality) const
{
    // A resampler takes rates, and only their ratio counts: so many frames a second in, and one out.
    const auto resampler = AudioResamplerFactory::CreateAudioResampler(inQuality);
    resampler->Init(FrameRate::FromFramesPerSecond(inSpeed), FrameRate::FromFramesPerSecond(1.0),
        mChain.GetPanner()->GetNumOutputChannels(), inHighQuality);
    return resampler;
}

std::optional<unsigned> AudioClipTrackItemMixin::ToBufferSize(double inFrames) const
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(inFrames <= std::numeric_limits<unsigned>::max()))
        return std::nullopt;
    return std::max(static_cast<unsigned>(inFrames), GetMaxBufferSize());
}

bool AudioClipTrackItemMixin::AcceptsPull(AudioBuffer& outBuffer) const
{
    return outBuffer.GetBufferSize() > 0 && AcceptsBlock(outBuffer)
        && ChainPass::AcceptsOutput(mChain, outBuffer);
}

// Leaves frames before `inFirstFrame` untouched; `inStart` is the time of that frame. With 1200
// frames, a first frame of 100 and a maximum of 512, it reads 512, 512 and 76 frames, at 0, 512
// and 1024 frames after `inStart`.
void AudioClipTrackItemMixin::ReadSource(TickTime inStart, AudioBuffer& ioSignal, unsigned inFirstFrame)
{
    for (unsigned frame = inFirstFrame; frame < ioSignal.GetBufferSize();) {
        const unsigned frames = std::min(ioSignal.GetBufferSize() - frame, GetMaxBufferSize());
        const TickTime time = inStart.AddFrames(frame - inFirstFrame, GetFrameRate());
        WithStretch(ioSignal, GetNumWorkingChannels(), frame, frames,
            [&](AudioBuffer& outPiece) { mSource->GetAudio(time, outPiece, false); });
        frame += frames;
    }
}

void AudioClipTrackItemMixin::RunWhole(ChainPass& ioPass, TickTime inTime)
{
    mChain.UpdateProcessors(inTime);
    mChain.UpdatePanner(inTime);
    while (ioPass.GetFramesLeft() > 0)
        ioPass.Run(std::min(ioPass.GetFramesLeft(), GetMaxBufferSize()));
    mGrid.Restart();
}

void AudioClipTrackItemMixin::RunInIntervals(ChainPass& ioPass, ParameterClock inClock)
{
    if (mGrid.GetInterval() == 0)
        return RunWhole(ioPass, inClock.mTime);

    while (ioPass.GetFramesLeft() > 0) {
        // The grid keeps its phase between calls, so a pull can begin inside an interval.
        // Processors then wait for the next interval, while the panner is updated before every
        // run.
        if (mGrid.GetPhase() == 0)
            mChain.UpdateProcessors(inClock.mTime);
        mChain.UpdatePanner(inClock.mTime);
        const unsigned frames = mGrid.TakeRun(std::min(ioPass.GetFramesLeft(), GetMaxBufferSize()));
        ioPass.Run(frames);
        // Advances by exactly the frames run, so the next update uses the time of the next
        // unrendered frame.
        inClock.Advance(frames);
    }
}

} // namespace Cx
