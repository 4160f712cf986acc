/*
 * Presents one generator under another time base and leaves its format as it is. Channel counts,
 * layout, statefulness and preroll come from the wrapped generator, while Prefetch and GetAudio
 * translate times first. Create runs Init on a new object, and the forwarding methods rely on the
 * generator stored there.
 */
#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "AudioRender/Sources/ContentTimeMap.h"

namespace Cx {

/// Maps time onto one generator. It is shared by key and is its own clone, so one object serves every use of
/// a piece of media.
class AudioMediaContentRenderer final
    : public Brel::Implements<AudioMediaContentRenderer, AudioGeneratorMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"8dda3054-c328-4acf-9a19-934b96e00dd5"};

    static Result Create(const InterfaceRef<IAudioRenderContext>& inContext, const ContentRendererKey& inKey,
        const InterfaceRef<IAudioGenerator>& inContent, const ContentTimeMap& inTimeMap,
        InterfaceRef<IAudioGenerator>* outRenderer);

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const InterfaceRef<IAudioGenerator>& inContent, const ContentTimeMap& inTimeMap);

    // No copy is needed, since no method here changes a member after Init.
    InterfaceRef<IAudioGenerator> Clone() override { return GetSelfRef(); }
    bool IsStateful() override { return mGenerator->IsStateful(); }
    void Preroll() override { mGenerator->Preroll(); }
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;
    unsigned GetNumChannels() override { return GetFormat(mGenerator).GetNumChannels(); }
    AudioChannelLayout GetChannelLayout() override { return GetFormat(mGenerator).GetChannelLayout(); }
    unsigned GetNumHiddenOutputChannels() override { return GetWidenedChannelCount(mGenerator); }

private:
    InterfaceRef<IAudioGenerator> mGenerator;
    // A default map is not usable, so Init has to supply one whose content frames have a positive
    // length.
    ContentTimeMap mTimeMap;
};

} // namespace Cx
