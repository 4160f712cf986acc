#include <Cantrix/Lifecycle.h>

#include "Prefetch/AudioPrefetchLifecycle.h"

#include <Cantrix/AudioPrefetch.h>

namespace Cx {

void Initialize()
{
    AudioPrefetch::InitializeQueue();
}

void Shutdown()
{
    AudioPrefetch::ShutdownQueue();
}

void CancelAllPendingPrefetchRequests()
{
    AudioPrefetch::CancelAllPendingPrefetchRequests();
}

} // namespace Cx
