#pragma once

#include "AudioRender/Context/Creator.h"
#include "AudioRender/Panner/AudioPannerMixin.h"

namespace Cx {

/// The panner that leaves the signal as it is. Its holders see that, and never run it.
class AudioPannerNone final
    : public Brel::Implements<AudioPannerNone, AudioPannerMixin>
    , public Brel::Allocated<AudioPannerNone> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"6b0e52f4-8c37-4d91-a5e2-19f7c3b84d60"};

    Result Init(const AudioChannelLayout& inLayout)
    {
        SetSides(inLayout, inLayout);
        return kResult_Success;
    }

    void CopyFrom(const AudioPannerNone& inOther) { SetSides(inOther.mInput, inOther.mOutput); }

    InterfaceRef<IAudioPanProcessor> Clone(const FrameRate&, unsigned) override { return CreateCopy(*this); }
    bool IsPassThrough() override { return true; }
    void ProcessAudioData(const AudioBuffer&, AudioBuffer&) override {}
};

} // namespace Cx
