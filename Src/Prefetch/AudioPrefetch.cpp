#include <Cantrix/AudioPrefetch.h>

#include "Prefetch/AudioPrefetchLifecycle.h"
#include "Prefetch/AudioPrefetchQueue.h"

#include <kelocore/Immortal.h>

namespace Cx::AudioPrefetch {
namespace {

constexpr unsigned kMaxFrames = 1u << 31;

/// Null until the queue is created. It is never destroyed, so a caller needs no reference to it, and a
/// process that exits without `Shutdown` has no thread to join.
std::atomic<AudioPrefetchQueue*> sQueue;

} // namespace

void InitializeQueue()
{
    static kelocore::utility::Immortal<AudioPrefetchQueue> sInstance;
    sQueue = &*sInstance;
}

void ShutdownQueue()
{
    if (AudioPrefetchQueue* queue = sQueue)
        queue->TearDown();
}

void PrefetchAudio(const InterfaceRef<IAsyncAudioSource>& inSource, const TickTime& inStart,
    unsigned inFrames, bool inCanExpire, const InterfaceRef<IAudioPrefetchNotify>& inNotify)
{
    if (!inSource || inFrames == 0 || inFrames > kMaxFrames || inStart < kTime_Zero)
        return;
    if (AudioPrefetchQueue* queue = sQueue) {
        queue->Enqueue({.mSource = inSource,
            .mStart = inStart,
            .mNumFrames = inFrames,
            .mCanExpire = inCanExpire,
            .mNotify = inNotify});
    }
}

void CancelAllPendingPrefetchRequests()
{
    if (AudioPrefetchQueue* queue = sQueue)
        queue->CancelAll();
}

void Reset(bool)
{
    if (AudioPrefetchQueue* queue = sQueue)
        queue->Reset();
}

} // namespace Cx::AudioPrefetch
