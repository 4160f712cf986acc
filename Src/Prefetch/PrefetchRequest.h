#pragma once

#include <Cantrix/Host/IAsyncAudioSource.h>
#include <Cantrix/Host/IAudioPrefetchNotify.h>

#include <chrono>

namespace Cx::AudioPrefetch {

/// One range to read ahead. Moving it into an empty request calls nothing of the host's; destroying it may.
struct PrefetchRequest {
    InterfaceRef<IAsyncAudioSource> mSource;
    TickTime mStart = kelomediatypes::kTime_Invalid;
    unsigned mNumFrames = 0;
    bool mCanExpire = false;
    std::chrono::sys_seconds mCreationTime{}; ///< Set only if the request can expire.
    InterfaceRef<IAudioPrefetchNotify> mNotify;
};

} // namespace Cx::AudioPrefetch
