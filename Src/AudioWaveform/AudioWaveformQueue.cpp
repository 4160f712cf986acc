#include <Cantrix/AudioWaveformQueue.h>

#include "AudioWaveform/AudioWaveformBuffer.h"

#include <kelocore/Immortal.h>
#include <kelocore/RecursiveMutex.h>

namespace Cx::AudioWaveformQueue {
namespace {

using kelocore::threads::ScopedLock;

constexpr int kWaveformQueuePriority = 2;

struct State {
    kelocore::threads::RecursiveMutex mMutex;
    InterfaceRef<Brel::ThreadedWorkQueue> mQueue;
    bool mIsAborted = false;
};

/// Never destroyed, so a process that exits without `Shutdown` does not wait for a generator.
State& GetState()
{
    static kelocore::utility::Immortal<State> sState;
    return *sState;
}

InterfaceRef<Brel::ThreadedWorkQueue> AbortAndTakeQueue()
{
    State& state = GetState();
    const ScopedLock lock(state.mMutex);
    state.mIsAborted = true;
    return std::exchange(state.mQueue, nullptr);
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
    // Stopped outside the lock, which the generator that is waited for may need.
    if (const auto queue = AbortAndTakeQueue())
        queue->Stop();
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
