#pragma once

#include <Brel/ThreadedWorkQueue.h>
#include <Cantrix/IAudioWaveformBuffer.h>

/// The process-wide queue on which each `AudioWaveformRequest` runs, one at a time. Its thread starts on
/// first use, and again on the first use after each `Clear`. It needs no `Initialize`.
///
/// Everything here may be called on any thread but the audio thread, both workers included. Exceptions from
/// requests are traced under "Cx::AudioWaveformQueue".
namespace Cx::AudioWaveformQueue {

/// The queue, which is started if there is none.
CANTRIX_API InterfaceRef<Brel::ThreadedWorkQueue> GetQueue();

CANTRIX_API InterfaceRef<IAudioWaveformBuffer> CreateAudioWaveformBuffer();

/// Holds back or lets go the requests that have not begun. Without a queue it does nothing, and the next
/// queue starts unpaused.
CANTRIX_API void Pause(bool inPause);

/// Stops the queue. Waiting requests are released without running, so their gates stay as they are.
/// Returns once the running request has finished, unless that request is the caller.
CANTRIX_API void Clear();

/// True from a `Clear` until the queue is next started. A slow generator can poll this and give up.
CANTRIX_API bool IsAborted();

/// The same as `Clear`. The host calls it at its end, after `Cx::Shutdown`.
CANTRIX_API void Shutdown();

} // namespace Cx::AudioWaveformQueue
