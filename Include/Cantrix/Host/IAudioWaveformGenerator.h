#pragma once

#include <Cantrix/IAudioWaveformBuffer.h>
#include <Cantrix/IAudioWaveformWaitableGateHolder.h>

namespace Cx {

/// Computes the waveform of a piece of media.
class IAudioWaveformGenerator : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"7b3e59d4-a6c1-4f02-8d75-e09c42b1f6a8"};

    /// Called on the waveform queue's thread with what an `AudioWaveformRequest` was given. Filling the
    /// buffer, signalling it and opening the gate are all up to the generator; if it throws, the exception is
    /// traced and the gate stays as it is. It may call back into either queue.
    ///
    /// The two flags and `inHostObject` are for the host's own calls: the library passes false and nothing.
    virtual void GenerateWaveform(const TickTime* inStart, const TickTime* inEnd, std::uint64_t inCount,
        InterfaceRef<IAudioWaveformBuffer> ioBuffer, bool inFirstHostFlag,
        InterfaceRef<IAudioWaveformWaitableGateHolder> ioGate, InterfaceRef<Brel::BrelUnknown> inHostObject,
        bool inSecondHostFlag)
        = 0;
};

} // namespace Cx
