/*
 * Holds one stream under up to three interfaces, of which two are optional. Unless the output is
 * mono, count and layout are asked of the stream on each call, and so follow a stream that
 * changes. The reserved buffer does not follow, so its width is kept beside it for comparison.
 */
#pragma once

#include "AudioRender/Sources/AudioLeafMixin.h"

#include <Cantrix/Host/IAsyncAudioSource.h>
#include <Cantrix/Host/IAudioSource.h>
#include <Cantrix/Host/IAudioSourceAvailability.h>

namespace Cx {

/// The leaf over one of the host's streams, which may be read ahead and may still be growing.
class AudioStreamRenderer final : public Brel::Implements<AudioStreamRenderer, AudioLeafMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"0980210a-ac2d-4efd-ab34-208e72813f56"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const InterfaceRef<IAudioSource>& inSource, int inChannelIndex);
    void CopyFrom(const AudioStreamRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CloneUnlessShared(*this); }
    unsigned GetNumChannels() override;
    AudioChannelLayout GetChannelLayout() override;

private:
    void SetSource(const InterfaceRef<IAudioSource>& inSource);
    // The null test lets count and layout be answered without a source, as one mono channel.
    bool IsMono() const { return PicksChannel() || !mSource; }

    TempBufferSlot GetPickBuffer() override;
    void ReadSource(TickTime inStart, AudioBuffer& outBuffer) override;
    void PrefetchSource(TickTime inStart, unsigned inFrames, bool inSynchronous) override;

    InterfaceRef<IAudioSource> mSource;
    InterfaceRef<IAsyncAudioSource> mAsyncSource;         ///< may be empty
    InterfaceRef<IAudioSourceAvailability> mAvailability; ///< may be empty
    TempBufferSlot mPickBuffer = nullptr;
    // The width mPickBuffer was reserved for; it stays 0 if no channel is picked.
    unsigned mNumPickBufferChannels = 0;
};

} // namespace Cx
