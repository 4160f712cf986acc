#pragma once

#include "AudioRender/Parameters/ParameterOwnerMixin.h"

#include <Cantrix/IAudioProcessor.h>

namespace Cx {

/// A track's volume stage: one gain and an off switch, each held for a whole run.
class AudioFaderRenderer final
    : public Brel::Implements<AudioFaderRenderer, IAudioProcessor, ParameterOwnerMixin>
    , public Brel::Allocated<AudioFaderRenderer> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"8184e758-2097-49d4-83bb-f3ce2f690edb"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioParameterList& inParams);
    void CopyFrom(const AudioFaderRenderer& inOther) { CopyParameters(inOther); }

    InterfaceRef<IAudioProcessor> Clone(const FrameRate&, unsigned, unsigned) override;
    bool IsStateful() override { return false; }
    void ProcessAudioData(AudioBuffer& ioBuffer) override;

    bool IsConstantlyOff() const { return IsBooleanParameterConstantlyTrue(); }
};

} // namespace Cx
