#pragma once

#include "AudioRender/Parameters/ParameterOwnerMixin.h"

#include <Cantrix/AudioDelayBuffer.h>
#include <Cantrix/IAudioProcessor.h>

namespace Cx {

/// Runs a host's effect behind a bypass switch. While it is bypassed, the dry signal is delayed by the
/// effect's latency, so that the track does not move in time.
class AudioFilterRenderer final
    : public Brel::Implements<AudioFilterRenderer, IAudioProcessor, ParameterOwnerMixin>
    , public Brel::Allocated<AudioFilterRenderer> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"6d38ee67-97a9-4db0-8ac8-b4fd8d87f6c7"};

    ~AudioFilterRenderer() override;

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const InterfaceRef<IAudioFilter>& inFilter, const InterfaceRef<IAudioFilter>& inSecondFilter,
        bool inLiveFlag, const AudioParameterList& inParams, const AudioChannelLayout& inLayout);
    void CopyFrom(const AudioFilterRenderer& inOther, FrameRate inRate, unsigned inMaxBufferSize,
        unsigned inParameterBlockSize);

    InterfaceRef<IAudioProcessor> Clone(
        const FrameRate& inRate, unsigned inMaxBufferSize, unsigned inParameterBlockSize) override;
    bool IsStateful() override { return mFilter->IsStateful(); }
    void ProcessAudioData(AudioBuffer& ioBuffer) override;
    void UpdateParameterValues(TickTime inTime) override;

private:
    void Prepare(FrameRate inRate, unsigned inMaxBufferSize);
    void Bypass(AudioBuffer& ioBuffer);

    InterfaceRef<IAudioFilter> mFilter;
    InterfaceRef<IAudioFilter> mSecondFilter;
    std::size_t mNumChannels = 0;
    unsigned mMaxBufferSize = 0;
    bool mPushParameters = false;
    AudioDelayBuffer mDryDelay;
    bool mDryDelayIsRunning = false;
};

} // namespace Cx
