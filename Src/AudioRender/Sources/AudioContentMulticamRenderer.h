/*
 * Declares a generator that holds several cameras, a shared selection and a time map, and renders
 * one camera per block. Its format is that of the first camera and does not follow the selection.
 */
#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "AudioRender/Sources/ContentTimeMap.h"

namespace Cx {

/// Maps time onto the one of several cameras that the host has selected.
class AudioContentMulticamRenderer final
    : public Brel::Implements<AudioContentMulticamRenderer, AudioGeneratorMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"96249cae-f11a-444c-ab31-bb1407317b4b"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioGeneratorList& inCameras, const SharedValue& inSelectedCamera,
        const ContentTimeMap& inTimeMap);
    void CopyFrom(const AudioContentMulticamRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CreateCopy(*this); }
    bool IsStateful() override;
    void Preroll() override;
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;
    // The first camera answers whichever one is selected, so a switch does not change the channel
    // count.
    unsigned GetNumChannels() override { return GetFormat(mCameras.front()).GetNumChannels(); }
    AudioChannelLayout GetChannelLayout() override { return GetFormat(mCameras.front()).GetChannelLayout(); }
    unsigned GetNumHiddenOutputChannels() override;

private:
    // The selected value is an index into this list, so its order matters.
    AudioGeneratorList mCameras; ///< at least one
    // Read once per GetAudio call; a value outside the list gives silence.
    SharedValue mSelectedCamera;
    ContentTimeMap mTimeMap;
};

} // namespace Cx
