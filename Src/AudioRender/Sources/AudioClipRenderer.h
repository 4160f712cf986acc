#pragma once

#include "AudioRender/Context/FixedLayoutGeneratorMixin.h"

#include <Cantrix/AudioClipSourceMap.h>

namespace Cx {

/// Assembles a clip from chosen channels of several sources, with an offset and a gain.
class AudioClipRenderer final : public Brel::Implements<AudioClipRenderer, FixedLayoutGeneratorMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"cd82f00d-be75-4ce2-a601-9b70fdc05382"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioClipSourceMap& inSources, const AudioChannelLayout& inLayout, TickTime inOffset,
        float inGain, double inOffsetRatio);
    void CopyFrom(const AudioClipRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CreateCopy(*this); }
    bool IsStateful() override;
    void Preroll() override;
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;

private:
    struct Source {
        InterfaceRef<IAudioGenerator> mGenerator;           ///< may be empty
        std::vector<std::pair<unsigned, unsigned>> mRoutes; ///< output channel, source channel
    };

    void RenderSource(const Source& inSource, TickTime inStart, AudioBuffer& outBuffer, bool inReverse) const;

    /// In the order of the host's map. A clone keeps that order, and so the same source wins a shared
    /// channel.
    std::vector<Source> mSources;
    TickTime mOffset;
    float mGain = 1.0f;
    TempBufferSlot mScratch = nullptr;

    /// What a source is given of the scratch buffer: all its channels, unless the source is the only one.
    unsigned mNumSourceChannels = 0;
};

} // namespace Cx
