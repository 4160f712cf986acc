#pragma once

#include <Cantrix/AudioPrefetchQueueFailure.h>
#include <kelocore/Export.h>

namespace Cx {

/// The debug-database entry that `Initialize` reads into `GetMaxNestableSequenceInstances`. Without the entry
/// the limit stays 200; a text that is no number gives 0.
inline constexpr const char* kMaxNestableSequenceInstancesKey = "Zt.Cantrix.ComplexityBeforeRender";

/// Call once, before any graph is built. Starts the prefetch worker, installs the library's time-scaler
/// factory in place of any other, and reads the nesting limit.
///
/// Throws `AudioPrefetchQueueFailure` if the worker cannot be started. Nothing has changed then, and the
/// call may be repeated.
CANTRIX_API void Initialize();

/// Call once, when no graph is being built or pulled. Waits for the prefetch request that is being served,
/// releases the waiting ones without notification, and removes the time-scaler factory. Prefetch is then
/// over for good: another `Initialize` does not bring it back.
///
/// The waveform queue is left alone. Call `AudioWaveformQueue::Shutdown` after this, when no prefetch can
/// start it again. A process may exit without either call, but must make both before it unloads the library.
CANTRIX_API void Shutdown();

/// The same as `AudioPrefetch::CancelAllPendingPrefetchRequests`.
CANTRIX_API void CancelAllPendingPrefetchRequests();

} // namespace Cx
