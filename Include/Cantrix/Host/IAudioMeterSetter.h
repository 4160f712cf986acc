#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// A level meter. It is used only at the top iteration of a realtime context.
class IAudioMeterSetter : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"0f3b86c5-7d41-4b7a-a2e9-c61859d4f07b"};

    /// Once, at the start, with the context's meter time.
    virtual void SetMeterTime(const TickTime& inTime) = 0;

    /// Every block that its track processes, silent ones too, on the thread that pulls.
    /// The block must be left as it is.
    virtual void MeterAudioData(AudioBuffer& inBuffer) = 0;

    /// Once, when the meter processor is destroyed.
    virtual void EndMetering() = 0;
};

} // namespace Cx
