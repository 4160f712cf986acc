#pragma once

#include "AudioRender/Context/AudioRenderContextClient.h"
#include "AudioRender/Panner/PannerSlot.h"

#include <Cantrix/IAudioProcessor.h>

namespace Cx {

/// Collects a panned and scaled copy of a track's signal for a bus, and leaves the signal as it is.
///
/// In each pull the track starts a cycle and appends its runs; then the buses add what there is.
///
///     mBuffer  [ run | run | run | . . . . . ]
///                                ^ mPosition, and the use size
class AudioSendRenderer final
    : public Brel::Implements<AudioSendRenderer, IAudioProcessor, ICachedAudioGenerator,
          AudioRenderContextClient, ParameterOwnerMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"10a24964-5817-410e-b00f-74570c8a313f"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, const ObjectKey& inKey,
        const AudioParameterList& inParams, const InterfaceRef<IAudioPanProcessor>& inPanner);
    void CopyFrom(const AudioSendRenderer& inOther, FrameRate inRate, unsigned inMaxBufferSize,
        unsigned inParameterBlockSize);

    InterfaceRef<IAudioProcessor> Clone(
        const FrameRate& inRate, unsigned inMaxBufferSize, unsigned inParameterBlockSize) override;
    bool IsStateful() override { return mPanner.Get() && mPanner->IsStateful(); }
    void ProcessAudioData(AudioBuffer& ioBuffer) override;
    void RenderToCache(unsigned, const TickTime&, bool) override {}
    void AddCachedAudio(AudioBuffer& ioBuffer) override { AddCachedPart(ioBuffer, 0); }
    void UpdateParameterValues(TickTime inTime) override;

    /// Adds the runs from the frame `inOffset` of the cycle on, over the frames that both have.
    void AddCachedPart(AudioBuffer& ioBuffer, unsigned inOffset);

    /// Forgets the last pull, whether or not a bus took it.
    void StartCycle();

    /// The cycles in which it has been run, by which a bus tells new frames from those it has had.
    std::uint64_t GetCycleCount() const { return mCycleCount; }

private:
    void SetUp(const InterfaceRef<IAudioPanProcessor>& inPanner, unsigned inMaxBufferSize);
    void Pan(const AudioBuffer& inSignal, AudioBuffer& outRun);

    PannerSlot mPanner;
    AudioBuffer mBuffer;
    unsigned mPosition = 0;
    std::uint64_t mCycleCount = 0;
};

} // namespace Cx
