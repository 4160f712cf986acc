#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// Media that the host buffers itself. Both operations are called on the thread that pulls, with times of the
/// source that are never before zero.
class IBufferedAudioSource : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"3c5a91e8-07b4-4d62-8f1a-e94b6d20c7a3"};

    /// A hint that `inFrames` from `*inStart` on will be read soon.
    virtual void Prefetch(const TickTime* inStart, unsigned inFrames) = 0;

    /// Fills the buffer's use size from `*inStart` on. The buffer may have more or fewer channels than the
    /// media, and may arrive flagged silent: call `NoLongerZero` after writing, and zero what is left over.
    /// `inWait` is false in a realtime context, where the call must not block.
    virtual void ReadAudio(const TickTime* inStart, AudioBuffer& outBuffer, bool inWait) = 0;
};

} // namespace Cx
