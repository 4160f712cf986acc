#pragma once

#include <Cantrix/Host/IAsyncAudioSource.h>
#include <Cantrix/Host/IAudioPrefetchNotify.h>
#include <Cantrix/Types.h>

#include <string_view>

/// The process-wide queue that reads sources ahead of playback, one request at a time and in order, on a
/// worker thread of its own. It runs from `Initialize` to `Shutdown`; outside that, calls do nothing.
///
/// Everything here may be called on any thread, the worker included, and none of it waits for a source or a
/// notification that the worker is in. An exception from either is traced, and the queue goes on.
namespace Cx::AudioPrefetch {

/// How many requests may wait, besides the one being served.
inline constexpr unsigned kMaxWaitingRequests = 4095;

/// Exceptions are traced under this category at level 1, and requests that find the queue full at level 5.
inline constexpr std::string_view kTraceCategory = "Cx.audioprefetch";

/// Has the worker call the source's `Prefetch` and then tell `inNotify`, which may be empty. Safe on the
/// audio thread: it takes no lock and allocates nothing, unless it has a trace line to write.
///
/// - A request that can expire is cancelled if the system clock has moved on by three whole seconds when
///   its turn comes.
/// - A request that finds the queue full is cancelled at once, on the caller's thread.
/// - An empty source, a start before time zero or a frame count outside 1 to 2^31 makes the call do nothing,
///   and nobody is notified.
CANTRIX_API void PrefetchAudio(const InterfaceRef<IAsyncAudioSource>& inSource, const TickTime& inStart,
    unsigned inFrames, bool inCanExpire, const InterfaceRef<IAudioPrefetchNotify>& inNotify);

/// Has the worker answer every waiting request with `kResult_PrefetchCancelled` instead of serving it. The
/// cancel is pending until the worker is done with all that was queued before it. Safe on the audio thread.
CANTRIX_API void CancelAllPendingPrefetchRequests();

/// Releases the waiting requests, on the caller's thread, neither served nor notified. Does nothing while a
/// cancel is pending. Not for the audio thread. The argument has no effect.
CANTRIX_API void Reset(bool inUnused = false);

} // namespace Cx::AudioPrefetch
