#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <cstdint>
#include <string>

namespace Cx {

/// An effect. `SetParameter`, `GetLatency` and `ProcessAudioData` are called during a pull, and the others
/// while a graph is built or destroyed.
class IAudioFilter : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"72f8b3d1-c4e6-4a09-85d7-0b3e9f61a2c8"};

    virtual void SetParameter(unsigned inIndex, float inValue) = 0;
    virtual float GetParameter(unsigned inIndex) = 0;
    virtual std::u16string GetParameterText(unsigned inIndex) = 0;

    /// The frames by which it delays the signal. While it is bypassed, the engine delays the signal instead,
    /// by the latency that was reported after `PrepareToProcess`.
    virtual int GetLatency() = 0;

    /// An independent effect with the same settings.
    virtual InterfaceRef<IAudioFilter> Clone() = 0;

    /// Whether it keeps history between blocks. An effect with latency does.
    virtual bool IsStateful() = 0;

    virtual void PrepareToProcess(unsigned inMaxFrames, const FrameRate& inRate, std::uint64_t inNumChannels)
        = 0;

    /// In place, over the use size. Silent blocks come too, and the engine clears the flags afterwards.
    virtual void ProcessAudioData(AudioBuffer& ioBuffer) = 0;

    virtual void EndProcessing() = 0;

    /// The channels to delay while it is bypassed.
    virtual unsigned GetNumChannels() = 0;
};

} // namespace Cx
