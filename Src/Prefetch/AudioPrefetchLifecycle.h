#pragma once

namespace Cx::AudioPrefetch {

/// Creates the process-wide queue, unless that was done before. Throws `AudioPrefetchQueueFailure`.
void InitializeQueue();

/// Tears the process-wide queue down for good, if there is one.
void ShutdownQueue();

} // namespace Cx::AudioPrefetch
