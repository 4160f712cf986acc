#pragma once

#include "AudioRender/Panner/AudioPannerBalancedRoutingMixin.h"

namespace Cx {

/// Routes a mono signal into pairs of channels, and balances them.
class AudioPannerMonoTo16Channel final : public AudioPannerBalancedRoutingMixin<AudioPannerMonoTo16Channel> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"226069f2-15cb-4134-986d-f112a1cfd267"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, int inNumChannels,
        const AudioChannelMatrix& inMatrix, bool inLiveFlag, const AudioParameterList& inParams);
};

} // namespace Cx
