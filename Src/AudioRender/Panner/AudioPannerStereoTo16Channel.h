#pragma once

#include "AudioRender/Panner/AudioPannerBalancedRoutingMixin.h"

namespace Cx {

/// Routes a stereo signal into up to 32 channels, and balances their pairs.
class AudioPannerStereoTo16Channel final
    : public AudioPannerBalancedRoutingMixin<AudioPannerStereoTo16Channel> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"1ea4bb75-a273-447d-afa3-ae78eff03f75"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, int inNumChannels,
        const AudioChannelMatrix& inMatrix, bool inLiveFlag, const AudioParameterList& inParams);
};

} // namespace Cx
