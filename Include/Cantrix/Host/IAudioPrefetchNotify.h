#pragma once

#include <Cantrix/Types.h>

namespace Cx {

/// Hears what became of a request to `AudioPrefetch::PrefetchAudio`.
class IAudioPrefetchNotify : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"df8e2b4a-3fe0-4185-8ff9-644a33dbad03"};

    /// `kResult_Success` if the source's `Prefetch` was called, however that went, and
    /// `kResult_PrefetchCancelled` if it was not.
    ///
    /// Called at most once per request, on the prefetch worker, where it may call back into either queue.
    /// A request that finds the queue full is answered inside `PrefetchAudio` instead, so do not retry from
    /// here without a limit.
    virtual void Complete(Result inResult) = 0;
};

} // namespace Cx
