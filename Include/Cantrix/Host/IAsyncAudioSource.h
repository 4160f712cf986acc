#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// The side of a stream that reads ahead; an `IAudioSource` may answer it too.
/// `Prefetch` may run on the prefetch worker while the audio thread is in `ReadAudio`.
class IAsyncAudioSource : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"54ec6e7b-bf92-45d5-b149-cb0c84bebbb3"};

    /// Makes `inFrames` from the source time `*inStart` ready for `ReadAudio`. May take its time.
    virtual void Prefetch(const TickTime* inStart, unsigned inFrames) = 0;

    /// Fills the buffer's use size from what is ready and keeps its silence flags right, without blocking.
    /// Called only in a realtime context.
    virtual void ReadAudio(const TickTime& inStart, AudioBuffer& outBuffer) = 0;
};

} // namespace Cx
