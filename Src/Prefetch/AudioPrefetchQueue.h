#pragma once

#include "Prefetch/PrefetchRing.h"

#include <Brel/ThreadedWorkQueue.h>
#include <kelocore/Doorbell.h>

#include <mutex>
#include <vector>

#ifdef CANTRIX_CHECKED
#include <functional>
#endif

namespace Cx::AudioPrefetch {

/// The ring and the worker that serves it; <Cantrix/AudioPrefetch.h> says what the operations do.
///
/// Queueing on a `ThreadedWorkQueue` takes a lock, so producers never do it. One work item serves the ring
/// for the queue's whole life, and sleeps on a doorbell when it finds nothing.
///
/// Invariants, beside those of the ring:
/// 1. `Enqueue` and `CancelAll` touch only atomics. `Enqueue` is a fixed number of steps and a wake-up.
/// 2. Whoever pops holds `mConsumerMutex` and then owns the request, so none is answered twice.
/// 3. No host code runs under that mutex, not even a release. The host may therefore call back in, and
///    nobody but `TearDown` waits for a slow source.
/// 4. The doorbell rings after each change that the worker must see, and the worker looks again after
///    each ring. So it never sleeps through a request, not even one that it found half written.
/// 5. A request is cancelled if its position is below `mCancelBefore`, which only rises.
/// 6. Teardown begins by setting `mIsTornDown` under `mConsumerMutex`, where whoever pops tests it first. So
///    once it is set, no request is popped to be served. A producer counts itself in `mNumPushing` before
///    it tests the flag, and teardown drains the ring only once the count is 0. So nothing lands after that.
///    It tests the flag once before it counts itself too, and leaves uncounted if it is set: else producers
///    that keep queueing could keep the count from ever reaching 0.
class AudioPrefetchQueue {
public:
    using Clock = std::chrono::system_clock::time_point (*)();

    /// Starts the worker, or throws `AudioPrefetchQueueFailure`.
    explicit AudioPrefetchQueue(Clock inClock = [] { return std::chrono::system_clock::now(); });
    ~AudioPrefetchQueue() { TearDown(); }

    /// The places where a checked build lets a test hold a thread, to line it up with another.
    enum class Step {
        kServing,             ///< The worker is about to take the next request.
        kCounted,             ///< A producer has counted itself and is about to test the flag again.
        kPushing,             ///< A producer has found the queue running and is about to push.
        kStopping,            ///< Teardown has begun, and is about to wait for the worker.
        kWaitingForProducers, ///< Teardown waits for a producer to finish its push.
    };

#ifdef CANTRIX_CHECKED
    using StepHook = std::function<void(Step)>;

    /// Calls `inHook` on each thread that reaches a step.
    AudioPrefetchQueue(Clock inClock, StepHook inHook);
#endif

    void Enqueue(PrefetchRequest inRequest);
    void CancelAll();
    void Reset();

    /// Lets the request being served finish, and drops the waiting ones and all later ones unanswered.
    /// Returns once the queue holds none of them.
    void TearDown();

private:
    class AudioPrefetchWorker;

    void ServeUntilTornDown();
    bool ServeNext();
    bool HasExpired(const PrefetchRequest& inRequest) const;
    std::chrono::sys_seconds ReadClock() const;
    void Start();

    void Reach([[maybe_unused]] Step inStep) const
    {
#ifdef CANTRIX_CHECKED
        if (mStepHook)
            mStepHook(inStep);
#endif
    }

    /// Call with `mConsumerMutex` held, and destroy the result without it.
    std::vector<PrefetchRequest> TakeRequestsBefore(PrefetchRing::Position inEnd);

    const Clock mClock;
    PrefetchRing mRing;
    kelocore::threads::Doorbell mDoorbell;
    std::atomic<PrefetchRing::Position> mCancelBefore{0};
    std::atomic<bool> mIsTornDown{false};
    std::atomic<unsigned> mNumPushing{0}; ///< Producers that may not have seen `mIsTornDown` yet.

    std::mutex mConsumerMutex;
    PrefetchRing::Position mDoneBefore = 0; ///< The worker has finished with all earlier positions.

    InterfaceRef<Brel::ThreadedWorkQueue> mWorkQueue;

#ifdef CANTRIX_CHECKED
    const StepHook mStepHook;
#endif
};

} // namespace Cx::AudioPrefetch
