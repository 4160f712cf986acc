#include <Cantrix/Lifecycle.h>

#include "Prefetch/AudioPrefetchLifecycle.h"

#include <Cantrix/AudioPrefetch.h>
#include <Cantrix/AudioTimeScalerFactory.h>

namespace Cx {

void Initialize()
{
    AudioPrefetch::InitializeQueue();
    SetAudioTimeScalerFactory(Brel::MakeRef<AudioTimeScalerFactory>());
}

void Shutdown()
{
    AudioPrefetch::ShutdownQueue();
    SetAudioTimeScalerFactory(nullptr);
}

void CancelAllPendingPrefetchRequests()
{
    AudioPrefetch::CancelAllPendingPrefetchRequests();
}

} // namespace Cx
