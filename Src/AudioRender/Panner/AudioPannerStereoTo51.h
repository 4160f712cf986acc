/*
 * Pans a stereo signal into 5.1: the gain formulas and the centre and LFE mix belong to this
 * class, and the steps shared with the mono panner to `AudioPannerTo51Mixin`.
 */
#pragma once

#include "AudioRender/Panner/AudioPannerTo51Mixin.h"

namespace Cx {

/// Places a stereo signal in 5.1.
class AudioPannerStereoTo51 final : public AudioPannerTo51Mixin<AudioPannerStereoTo51> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"41d7e1b2-6144-47cc-96f5-3da8a89176dd"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, bool inLiveFlag,
        const AudioParameterList& inParams);

    // Uses no state of the panner, so equal positions give equal gains.
    static SurroundGains ComputeGains(const SurroundPosition& inPosition);
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);
};

} // namespace Cx
