/*
 * Declares a processor that passes each block to a meter setter, if its Init kept one.
 */
#pragma once

#include "AudioRender/Context/AudioRenderContext.h"

#include <Cantrix/Host/IAudioMeterSetter.h>
#include <Cantrix/IAudioProcessor.h>

namespace Cx {

/// Shows each block to the host's meter, where the host is listening.
class AudioMeterRenderer final
    : public Brel::Implements<AudioMeterRenderer, IAudioProcessor>
    , public Brel::Allocated<AudioMeterRenderer> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"e7b28564-04b6-4d33-a462-d2869ef2f8eb"};

    ~AudioMeterRenderer() override;

    Result Init(
        const InterfaceRef<IAudioRenderContext>& inContext, const InterfaceRef<IAudioMeterSetter>& inSetter);

    InterfaceRef<IAudioProcessor> Clone(const FrameRate&, unsigned, unsigned) override;
    // No block depends on an earlier one: the setter is the only member.
    bool IsStateful() override { return false; }
    void ProcessAudioData(AudioBuffer& ioBuffer) override;

private:
    // Stays empty unless Init ran in a realtime context at iteration 0.
    InterfaceRef<IAudioMeterSetter> mMeterSetter;
};

} // namespace Cx
