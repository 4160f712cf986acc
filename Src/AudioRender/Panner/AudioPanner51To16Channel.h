/*
 * Routes the six channels of 5.1 into a multichannel output as the host's matrix says; the base
 * class keeps the matrix and does the mixing.
 */
#pragma once

#include "AudioRender/Panner/AudioPannerDirectChannelAssignmentBase.h"

namespace Cx {

/// Routes 5.1 into up to 32 channels.
class AudioPanner51To16Channel final
    : public AudioPannerDirectChannelAssignmentBase<AudioPanner51To16Channel> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"ad3e4ea4-25e3-49f3-ab65-869cbbd37444"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, int inNumChannels,
        const AudioChannelMatrix& inMatrix)
    {
        // A count below 0 or above `kMaxAudioBufferChannels` comes back as `kResult_Unsupported`
        // before any side is set.
        return InitMultichannel(inContext, inRate, Vq::kAudioChannelType_51, inNumChannels, inMatrix);
    }
};

} // namespace Cx
