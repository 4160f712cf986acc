#pragma once

#include "AudioRender/Tracks/AudioTrackMixin.h"

namespace Cx {

/// A bus or a master: a track whose signal is one generator, usually an inlet.
class AudioMixTrackRenderer final : public Brel::Implements<AudioMixTrackRenderer, AudioTrackMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"cf1c11fe-4274-440f-b75d-a8571907f879"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const InterfaceRef<IAudioGenerator>& inInput, const AudioTrackInputs& inInputs);
    void CopyFrom(const AudioMixTrackRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CloneOncePerPass(*this); }
    bool IsStateful() override { return mInput->IsStateful() || HasStatefulStage(); }
    void Preroll() override {} // the tracks that feed it are pre-rolled by their group
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void AddCachedPart(AudioBuffer& ioBuffer, unsigned inOffset) override;

private:
    void RenderPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;

    /// The channels that the processors see.
    unsigned GetNumSignalChannels();

    /// Renders the input into the signal; where that is a wider output, into the channels that the processors
    /// see, so that nothing of the input passes them by.
    void RenderInput(const TickTime& inStart, AudioBuffer& outSignal, bool inReverse);

    InterfaceRef<IAudioGenerator> mInput;
    IBlockPartInput* mPartInput = nullptr; ///< the input, if it can add a part of a block
    TempBufferSlot mScratch = nullptr;
};

} // namespace Cx
