/*
 * Gives a buffered source the shape of a generator whose channel type is fixed at Init. Reads and
 * prefetches reach the source through the private overrides. The channel count and the layout both
 * derive from one stored type, and so agree.
 */
#pragma once

#include "AudioRender/Sources/AudioLeafMixin.h"
#include "ChannelMixing/ChannelLayouts.h"

#include <Cantrix/Host/IBufferedAudioSource.h>

namespace Cx {

/// The leaf over one of the host's buffered sources.
class AudioSourceRenderer final : public Brel::Implements<AudioSourceRenderer, AudioLeafMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"9a64401a-82a2-43d6-83ec-43e65e8a6398"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const InterfaceRef<IBufferedAudioSource>& inSource, Vq::AudioChannelType inChannelType,
        int inChannelIndex);
    void CopyFrom(const AudioSourceRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CloneUnlessShared(*this); }
    unsigned GetNumChannels() override { return ChannelCountForType(mOutputType); }
    AudioChannelLayout GetChannelLayout() override { return CreateChannelLayout(mOutputType); }

private:
    TempBufferSlot GetPickBuffer() override { return mPickBuffer; }
    void ReadSource(TickTime inStart, AudioBuffer& outBuffer) override;
    void PrefetchSource(TickTime inStart, unsigned inFrames, bool) override;

    InterfaceRef<IBufferedAudioSource> mSource;
    // What callers see, which is not always what the source delivers: mono when a channel is
    // picked.
    Vq::AudioChannelType mOutputType = Vq::kAudioChannelType_Unknown;
    // Stays null unless Init finds that a channel is picked.
    TempBufferSlot mPickBuffer = nullptr;
};

} // namespace Cx
