/*
 * Copies the leading channels of a 32-channel input straight across, with no gains or parameters;
 * the output kind given to `Init` decides how many.
 */
#pragma once

#include "AudioRender/Panner/AudioPanner.h"

namespace Cx {

/// Keeps the first of 32 channels, as many as the output's kind has.
class AudioPannerChannelMap final : public AudioPanner<AudioPannerChannelMap> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"39f2ec3c-bc5b-4e86-9ede-5a7db431503a"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        Vq::AudioChannelType inOutputType)
    {
        return InitPanner(inContext, inRate, Vq::kAudioChannelType_16Channel, inOutputType);
    }

    // Looks at the lengths alone. An input with too few channels is let through, since a copy of a
    // channel it lacks is silence.
    bool Accepts(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return FillsOutput(inBuffer, inOutput);
    }

    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
    {
        // For a stereo output, channels 0 and 1 are copied and the rest of the input is dropped.
        for (unsigned channel = 0; channel < GetNumOutputChannels(); ++channel)
            outBuffer.CopyChannel(inBuffer, channel, channel);
    }
};

} // namespace Cx
