/*
 * Runs one mix function between two channel kinds that are template arguments. `Init` looks the
 * function up and keeps it, and `Pan` calls it for each block that the base lets through. The
 * structs at the end only bind the kinds and an interface ID.
 */
#pragma once

#include "AudioRender/Panner/AudioPanner.h"

#include <Cantrix/AudioChannelMix.h>

namespace Cx {

/// Runs the fixed down-mix that was current when the panner, or the original of a clone, was made.
template <class Self, Vq::AudioChannelType kFrom, Vq::AudioChannelType kTo>
class AudioPannerDownMixMixin : public AudioPanner<Self> {
public:
    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate)
    {
        mMixFunction = AudioChannelMix::GetMixFunction(kFrom, kTo);
        return this->InitPanner(inContext, inRate, kFrom, kTo);
    }

    // A clone gets its state from `CopyFrom` and not from `Init`, so without this copy its
    // function would still be null.
    void CopySettings(const Self& inOther) { mMixFunction = inOther.mMixFunction; }
    // The base's `Accepts` has already made sure that both buffers have the same length and at
    // least the channels of `kFrom` and `kTo`.
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer) { mMixFunction(inBuffer, outBuffer); }

private:
    // `Pan` calls this without a test, so `Init` or `CopySettings` must have run first.
    AudioChannelMix::MixFunction mMixFunction = nullptr;
};

struct AudioPannerStereoToMono final
    : AudioPannerDownMixMixin<AudioPannerStereoToMono, Vq::kAudioChannelType_Stereo,
          Vq::kAudioChannelType_Mono> {
    static constexpr Brel::InterfaceID kInterfaceID{"2a3b944f-b0ea-4283-a62f-c55cfe0035c2"};
};

// Its blocks need at least 6 input channels and 1 output channel.
struct AudioPanner51ToMono final
    : AudioPannerDownMixMixin<AudioPanner51ToMono, Vq::kAudioChannelType_51, Vq::kAudioChannelType_Mono> {
    static constexpr Brel::InterfaceID kInterfaceID{"da009a98-ad23-4570-bfeb-5c43420294e7"};
};

struct AudioPanner51ToStereo final
    : AudioPannerDownMixMixin<AudioPanner51ToStereo, Vq::kAudioChannelType_51, Vq::kAudioChannelType_Stereo> {
    static constexpr Brel::InterfaceID kInterfaceID{"d7c240eb-211f-4ef3-be89-d5e06b57dec4"};
};

} // namespace Cx
