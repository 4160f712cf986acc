#include <Cantrix/AudioWaveformQueue.h>

#include "AudioWaveform/AudioWaveformBuffer.h"

#include <kelocore/Immortal.h>
#include <kelocore/RecursiveMutex.h>

#include <algorithm>
#include <vector>

namespace Cx::AudioWaveformQueue {
namespace {

using kelocore::threads::ScopedLock;

constexpr int kWaveformQueuePriority = 2;

using Queues = std::vector<InterfaceRef<Brel::ThreadedWorkQueue>>;

struct State {
    kelocore::threads::RecursiveMutex mMutex;
    InterfaceRef<Brel::ThreadedWorkQueue> mQueue;
    bool mIsAborted = false;

    /// Every queue cleared since a host thread last waited for them. A queue that was cleared by its own
    /// request, or by a thread that is still waiting for it, may still be running that request.
    Queues mCleared;
};

/// Set on the threads of the waveform queues.
thread_local bool sIsWorkerThread = false;

/// The first request on each queue, so that its thread knows what it is.
struct WorkerMark final : Brel::Implements<WorkerMark, Brel::IThreadedQueueRequest> {
    void Process() override { sIsWorkerThread = true; }
};

/// Never destroyed, so a process that exits without `Shutdown` does not wait for a generator.
State& GetState()
{
    static kelocore::utility::Immortal<State> sState;
    return *sState;
}

/// The queues to stop and wait for. A worker waits for none that it does not take itself: another worker
/// that it waited for could be waiting for it.
Queues AbortAndTakeQueues()
{
    State& state = GetState();
    const ScopedLock lock(state.mMutex);
    state.mIsAborted = true;
    Queues taken;
    if (state.mQueue) {
        taken.push_back(state.mQueue);
        state.mCleared.push_back(std::exchange(state.mQueue, nullptr));
    }
    return sIsWorkerThread ? taken : state.mCleared;
}

void ForgetQueues(const Queues& inQueues)
{
    State& state = GetState();
    const ScopedLock lock(state.mMutex);
    std::erase_if(
        state.mCleared, [&](const auto& inQueue) { return std::ranges::count(inQueues, inQueue) > 0; });
}

} // namespace

InterfaceRef<Brel::ThreadedWorkQueue> GetQueue()
{
    State& state = GetState();
    const ScopedLock lock(state.mMutex);
    if (!state.mQueue) {
        state.mIsAborted = false;
        state.mQueue = Brel::MakeRef<Brel::ThreadedWorkQueue>();

        // A queue whose thread does not start stays installed, and refuses requests until it is cleared.
        const Brel::ConstString name(u"Cx::AudioWaveformQueue");
        state.mQueue->Initialize(kWaveformQueuePriority, 0, name, Brel::ConstString(u"Cantrix"));
        state.mQueue->QueueRequest(Brel::MakeRef<WorkerMark>());
    }
    return state.mQueue;
}

InterfaceRef<IAudioWaveformBuffer> CreateAudioWaveformBuffer()
{
    return Brel::MakeRef<AudioWaveformBuffer>();
}

void Pause(bool inPause)
{
    State& state = GetState();
    const ScopedLock lock(state.mMutex);
    if (!state.mQueue)
        return;
    if (inPause)
        state.mQueue->Pause();
    else
        state.mQueue->Resume();
}

void Clear()
{
    // Stopped outside the lock, which the generator that is waited for may need. Once a host thread has
    // stopped a queue, its thread has ended.
    const Queues queues = AbortAndTakeQueues();
    for (const auto& queue : queues)
        queue->Stop();
    if (!sIsWorkerThread)
        ForgetQueues(queues);
}

bool IsAborted()
{
    State& state = GetState();
    const ScopedLock lock(state.mMutex);
    return state.mIsAborted;
}

void Shutdown()
{
    Clear();
}

} // namespace Cx::AudioWaveformQueue
