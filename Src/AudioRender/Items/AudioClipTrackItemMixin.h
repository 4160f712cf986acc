#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "AudioRender/Processors/ChainPass.h"

#include <Cantrix/IAudioResampler.h>
#include <Vq/ITimeTransform.h>

#include <optional>

namespace Cx {

/// What both kinds of item are made of.
struct AudioClipTrackItemInputs {
    const InterfaceRef<IAudioGenerator>& mSource;
    const AudioProcessorList& mEffects;
    const InterfaceRef<IAudioPanProcessor>& mPanner;
    const InterfaceRef<Vq::ITimeTransform>& mTimeTransform;
};

/// What the realtime and the time-altered item share: a source, run through effects and a panner, in blocks
/// that a change of speed can make longer than the context's largest.
class AudioClipTrackItemMixin : public Brel::Extends<AudioGeneratorMixin> {
public:
    unsigned GetNumChannels() final { return GetFormat(mSource).GetNumChannels(); }
    unsigned GetNumOutputChannels() final;
    AudioChannelLayout GetChannelLayout() final { return GetFormat(mSource).GetChannelLayout(); }

protected:
    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioClipTrackItemInputs& inInputs);
    void CopyFrom(const AudioClipTrackItemMixin& inOther);

    /// The channels that the source and the effects see.
    unsigned GetNumWorkingChannels() const { return mChain.GetPanner().GetPanProcessorChannelCount(); }

    /// A resampler for the panner's output that takes `inSpeed` frames for each that it gives.
    InterfaceRef<IAudioResampler> CreateResampler(
        kelomediatypes::RenderQuality inQuality, double inSpeed, bool inHighQuality) const;

    /// A buffer size of at least `inFrames` and the context's largest block; none if that does not fit.
    std::optional<unsigned> ToBufferSize(double inFrames) const;

    /// Whether there is anything to render. A block that the item cannot take is reported and silenced.
    bool AcceptsPull(AudioBuffer& outBuffer) const;

    /// Fills the signal from `inFirstFrame` on with the source from `inStart` on, always read forwards.
    void ReadSource(TickTime inStart, AudioBuffer& ioSignal, unsigned inFirstFrame = 0);

    /// Runs the chain with the parameters of one time.
    void RunWhole(ChainPass& ioPass, TickTime inTime);

    /// Runs the chain on the grid. Effects are updated as an interval starts, and the panner for every run.
    void RunInIntervals(ChainPass& ioPass, ParameterClock inClock);

    InterfaceRef<IAudioGenerator> mSource;
    ProcessorChain mChain;
    ParameterGrid mGrid;
    InterfaceRef<Vq::ITimeTransform> mTimeTransform;
};

/// Lets a resampler or a time scaler fill a buffer, of which it writes `inNumChannels` and no flags.
template <class Converter>
void ConvertInto(
    Converter& ioConverter, AudioBuffer& inSignal, unsigned inNumChannels, AudioBuffer& outBuffer)
{
    ZeroChannelsFrom(inNumChannels, outBuffer);
    ioConverter.Process(inSignal, outBuffer, inSignal.GetBufferSize(), outBuffer.GetBufferSize());
    outBuffer.NoLongerZero();
}

} // namespace Cx
