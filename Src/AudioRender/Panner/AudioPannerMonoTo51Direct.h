/*
 * Routes one mono channel to the 5.1 channels that the host's matrix names. `Init` sets the sides
 * and parameters first and the matrix after them. Each block passes a check for an empty matrix,
 * and then takes the usual path through `AudioPanner` to the base's routing.
 */
#pragma once

#include "AudioRender/Panner/AudioPannerDirectChannelAssignmentBase.h"

namespace Cx {

/// Routes a mono signal into 5.1. It owns parameters like any panner, but they do not change the sound.
class AudioPannerMonoTo51Direct final
    : public AudioPannerDirectChannelAssignmentBase<AudioPannerMonoTo51Direct, ParameterOwnerMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"4c936261-981c-4775-80a2-1f2aa5e60e34"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioChannelMatrix& inMatrix, bool inLiveFlag, const AudioParameterList& inParams)
    {
        const Result result = InitPanner(
            inContext, inRate, Vq::kAudioChannelType_Mono, Vq::kAudioChannelType_51, inLiveFlag, inParams);
        // Has to follow `InitPanner`: the routes are built for the channel count of the output
        // side, which is not set before.
        SetAssignment(inMatrix);
        return result;
    }

    void ProcessAudioData(const AudioBuffer& inBuffer, AudioBuffer& outBuffer) override
    {
        // A panner with an empty matrix has no routes, so its output is silent.
        KELO_EXPECTS(!mInputChannelAssignment.empty(),
            R"(..\..\Src\AudioRender\Panner\AudioPannerMonoTo51Direct)",
            "Cx::AudioPannerMonoTo51Direct::ProcessAudioData", 155);
        // The qualified name calls the base's version directly; a virtual call would come back
        // here.
        AudioPanner::ProcessAudioData(inBuffer, outBuffer);
    }
};

} // namespace Cx
