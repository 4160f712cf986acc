#pragma once

#include "ChannelMixing/ChannelLayouts.h"

#include <Brel/Implements.h>
#include <Cantrix/IAudioPanProcessor.h>

namespace Cx {

/// The base of every panner: it describes the two sides.
class AudioPannerMixin : public Brel::Extends<IAudioPanProcessor> {
public:
    bool IsStateful() override { return false; }
    Vq::AudioChannelType GetInputChannelType() final { return mInput.mType; }
    Vq::AudioChannelType GetOutputChannelType() final { return mOutput.mType; }
    AudioChannelLayout GetInputChannelLayout() final { return mInput.mLayout; }
    AudioChannelLayout GetOutputChannelLayout() final { return mOutput.mLayout; }
    unsigned GetNumInputChannels() final { return CountChannels(mInput.mLayout); }
    unsigned GetNumOutputChannels() final { return CountChannels(mOutput.mLayout); }
    bool IsPassThrough() override { return false; }

protected:
    struct Side {
        Vq::AudioChannelType mType = Vq::kAudioChannelType_Unknown;
        AudioChannelLayout mLayout;

        static Side Of(const AudioChannelLayout& inLayout)
        {
            const Vq::AudioChannelType type = ChannelTypeFromLayout(inLayout);
            return {type == Vq::kAudioChannelType_Invalid ? Vq::kAudioChannelType_Unknown : type, inLayout};
        }
    };

    Side mInput;
    Side mOutput;
};

} // namespace Cx
