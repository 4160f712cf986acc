/*
 * Pans a mono signal into 5.1: this class brings the gain formulas and the block's steps, and
 * `AudioPannerTo51Mixin` the setup, the gain updates and the LFE filter.
 */
#pragma once

#include "AudioRender/Panner/AudioPannerTo51Mixin.h"

namespace Cx {

/// Places a mono signal in 5.1.
class AudioPannerMonoTo51 final : public AudioPannerTo51Mixin<AudioPannerMonoTo51> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"3ea6c954-bcd5-4b4d-8258-d220e6717c58"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, bool inLiveFlag,
        const AudioParameterList& inParams);

    // Static, so the gains follow from the position alone.
    static SurroundGains ComputeGains(const SurroundPosition& inPosition);
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);
};

} // namespace Cx
