/*
 * Checks the queue that hands audio prefetch requests to a worker thread and answers each through
 * its notification. The fixture logs reads and answers in one list, so the list shows order,
 * cancellation and silent drops. Most tests park the worker with an obstacle, queue requests
 * behind it, act on them, and let Finish release the worker and wait for it. The expiry and
 * teardown tests build a queue of their own, to control its clock or to stop threads at chosen
 * steps. The last tests race several producers against the worker.
 */
#include "Prefetch/AudioPrefetchQueue.h"
#include "Support/AllocationCounter.h"
#include "Support/Callbacks.h"
#include "Support/OwnProcess.h"
#include "Support/TraceRecorder.h"

#include <Cantrix/Lifecycle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Cx::AudioPrefetch {
namespace {

using namespace Testing;
using Log = std::vector<std::string>;

/// Requests are told apart by their frame counts.
class Prefetch : public testing::Test {
protected:
    // Each notification holds a copy of the token, so the token's use count shows how many are
    // still alive. The answer must be either success or cancellation.
    InterfaceRef<IAudioPrefetchNotify> MakeNotify(unsigned inFrames)
    {
        return OnComplete([this, inFrames, token = mToken](Result inResult) {
            EXPECT_TRUE(inResult == kResult_Success || inResult == kResult_PrefetchCancelled);
            Note(inResult == kResult_Success ? "done " : "cancelled ", inFrames);
        });
    }

    void Request(unsigned inFrames, TickTime inStart = kTime_Zero)
    {
        PrefetchAudio(mSource, inStart, inFrames, false, MakeNotify(inFrames));
    }

    // Takes no lock, although both the worker and the test's thread come through here. Tests
    // therefore log from their own thread only while the worker is parked or has nothing to log.
    void Note(const char* inWhat, unsigned inFrames) { mLog.push_back(inWhat + std::to_string(inFrames)); }
    // One owner is the fixture itself.
    long CountLiveNotifications() const { return mToken.use_count() - 1; }

    // Lifts the obstacle first, since a parked worker would never get to the end. Afterwards no
    // notification may be left alive, whether it was answered or dropped.
    const Log& Finish()
    {
        mObstacle.Lift();
        WaitForPrefetchWorker();
        EXPECT_EQ(CountLiveNotifications(), 0);
        return mLog;
    }

    Log mLog;
    Obstacle mObstacle;
    std::shared_ptr<int> mToken = std::make_shared<int>();
    InterfaceRef<IAsyncAudioSource> mSource
        = OnPrefetch([this](TickTime, unsigned inFrames) { Note("read ", inFrames); });
};

TEST_F(Prefetch, ServesInOrderOnTheWorkerAndIgnoresWhatItDoesNotAccept)
{
    // 2^31 frames is the most that is accepted. One more, zero frames, a negative start or a null
    // source is ignored without even a cancelled answer.
    constexpr unsigned kMost = 1u << 31;
    Request(0);
    Request(kMost + 1);
    Request(5, TickTime(-1));
    PrefetchAudio(nullptr, kTime_Zero, 6, false, MakeNotify(6));
    Request(1);
    Request(kMost);

    const auto source = OnPrefetch([&, caller = std::this_thread::get_id()](TickTime inStart, unsigned) {
        EXPECT_NE(std::this_thread::get_id(), caller);
        Note("from ", inStart.GetTicks());
    });
    // A request may come without a notification; it is read all the same.
    PrefetchAudio(source, TickTime(77), 1, false, nullptr);
    EXPECT_EQ(Finish(), (Log{"read 1", "done 1", "read 2147483648", "done 2147483648", "from 77"}));
}

TEST_F(Prefetch, CancelAnswersWhatWaitsAndHoldsOffResetWhilePending)
{
    BlockPrefetchWorker(mObstacle);
    Request(1);
    Cx::CancelAllPendingPrefetchRequests();
    Request(2);
    CancelAllPendingPrefetchRequests();
    Request(3);
    // Has no effect here, because the cancellation has not yet been carried out. Otherwise 1 and 2
    // would vanish without an answer and 3 would never be read.
    Reset();
    EXPECT_EQ(Finish(), (Log{"cancelled 1", "cancelled 2", "read 3", "done 3"}));
}

TEST_F(Prefetch, ResetDropsWhatWaitsAndMakesRoomAtOnce)
{
    Request(1);
    CancelAllPendingPrefetchRequests(); // over by the time the worker is blocked
    BlockPrefetchWorker(mObstacle);
    // Request 1 may have been served or cancelled, depending on how far the worker had got. The
    // worker is parked now, so its lines can be discarded.
    mLog.clear();

    for (unsigned i = 0; i < kMaxWaitingRequests; ++i)
        Request(2);
    // Unlike cancelling, this releases the notifications without answering them, and does so
    // before it returns, with the worker still parked.
    Reset();
    EXPECT_EQ(CountLiveNotifications(), 0);
    // Fits only if the reset freed the slots of a full queue straight away.
    Request(3);
    EXPECT_EQ(Finish(), (Log{"read 3", "done 3"}));
}

TEST_F(Prefetch, AFullQueueRefusesAtOnceAndKeepsWhatWaits)
{
    RunInOwnProcess([&] { // where the read index is known
        Initialize();
        // These sixteen rounds and the blocking request bring the read index to the 17 expected in
        // the trace below.
        for (int i = 0; i < 16; ++i)
            WaitForPrefetchWorker();
        BlockPrefetchWorker(mObstacle);

        // Refusals are answered inside the call, while the worker is parked, so they come first in
        // the log.
        Log expected{"cancelled 5000", "cancelled 5001"};
        for (unsigned i = 1; i <= 4095; ++i) {
            Request(i);
            expected.insert(expected.end(), {"read " + std::to_string(i), "done " + std::to_string(i)});
        }

        // The drop message has level 5, so the first refusal goes untraced and only the second,
        // after the level is raised, leaves a line.
        TraceRecorder trace(kTraceCategory, 4);
        Request(5000);
        kelocore::debug::SetTraceLevel(kTraceCategory, 5);
        Request(5001);
        EXPECT_EQ(mLog.size(), 2u);
        EXPECT_EQ(trace.TakeMessages(),
            Log{"<Cx.audioprefetch> <5> Audio prefetch request dropped! Prefetch Queue Read Index: 17"});
        EXPECT_TRUE(Finish() == expected);
    });
}

TEST_F(Prefetch, NeverAllocatesEvenToRefuse)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    // The source and the notification are made before counting starts, so that only the queue's
    // own work is measured.
    const auto slowSource = mObstacle.AsSource();
    const auto notify = OnComplete([](Result) {});

    const AllocationCounter counter;
    // The worker gets stuck in the first request, so twice the capacity is certain to overflow the
    // queue.
    for (unsigned i = 0; i < 2 * kMaxWaitingRequests; ++i)
        PrefetchAudio(slowSource, kTime_Zero, 1, true, notify);
    CancelAllPendingPrefetchRequests();
    EXPECT_EQ(counter.GetAllocations(), 0);
    Finish();
}

TEST_F(Prefetch, ExpiresAfterThreeWholeSecondsIfAllowedTo)
{
    // Static so that the clock, a lambda without captures, can read it.
    static std::atomic<int> sMilliseconds;
    const auto queue = std::make_unique<AudioPrefetchQueue>(
        [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(sMilliseconds)); });
    queue->Enqueue({.mSource = mObstacle.AsSource(), .mNotify = nullptr});

    const auto request = [&](unsigned inFrames, int inMilliseconds, bool inCanExpire) {
        // Set before queueing, so that the request is stamped with this time.
        sMilliseconds = inMilliseconds;
        queue->Enqueue({mSource, kTime_Zero, inFrames, inCanExpire, {}, MakeNotify(inFrames)});
    };
    request(1, 0, false);
    // Age is counted in whole seconds of the clock: 10,999 ms is second 10 and 13,000 ms is second
    // 13, so the difference is 3 and the request expires after only 2,001 ms. Request 3, from
    // second 11, is 2 seconds old and is read. Request 1 is 13 seconds old but may not expire.
    request(2, 10'999, true);
    request(3, 11'000, true);
    Event done;
    // WaitForPrefetchWorker does not serve this private queue, so a last request marks its end.
    queue->Enqueue({.mSource = OnPrefetch([&](TickTime, unsigned) { done.Set(); }), .mNotify = nullptr});

    sMilliseconds = 13'000;
    mObstacle.Lift();
    done.Wait();
    EXPECT_EQ(mLog, (Log{"read 1", "done 1", "cancelled 2", "read 3", "done 3"}));
}

TEST_F(Prefetch, TeardownNeitherServesNorKeepsWhatWaits)
{
#ifdef CANTRIX_CHECKED
    // Each teardown begins while a thread has found the queue running and has not yet acted on it.
    using enum AudioPrefetchQueue::Step;
    const AudioPrefetchQueue::Clock clock = [] { return std::chrono::system_clock::now(); };
    {
        SCOPED_TRACE("with the worker about to take a waiting request");
        // Declared before the queue, because its threads use these events until it is destroyed.
        Event atWindow, leaveWindow;
        std::atomic<bool> holdsWorker = false;
        AudioPrefetchQueue queue(clock, [&](AudioPrefetchQueue::Step inStep) {
            // Holds the worker once, and only after the flag is set, so the serving of the
            // obstacle request passes freely.
            if (inStep == kServing && holdsWorker.exchange(false)) {
                atWindow.Set();
                leaveWindow.Wait();
            } else if (inStep == kStopping) {
                // Teardown itself lets the worker go on, which guarantees that the worker resumes
                // with stopping already under way.
                leaveWindow.Set();
            }
        });
        queue.Enqueue({.mSource = mObstacle.AsSource(), .mNotify = nullptr});
        mObstacle.WaitUntilReached();
        queue.Enqueue({mSource, kTime_Zero, 1, false, {}, MakeNotify(1)});
        // Must be set before the obstacle is lifted, or the worker could run past the window.
        holdsWorker = true;
        mObstacle.Lift();
        atWindow.Wait();

        queue.TearDown();
        EXPECT_EQ(mLog, Log{});
        EXPECT_EQ(CountLiveNotifications(), 0);
    }
    {
        SCOPED_TRACE("with a producer about to push");
        mLog.clear();
        Event atWindow, leaveWindow;
        AudioPrefetchQueue queue(clock, [&](AudioPrefetchQueue::Step inStep) {
            // Stops the producer after it was let in but before its request is stored. Teardown
            // has to wait for it, or the request would arrive in a queue that has already been
            // emptied.
            if (inStep == kPushing) {
                atWindow.Set();
                leaveWindow.Wait();
            } else if (inStep == kWaitingForProducers) {
                leaveWindow.Set();
            }
        });
        std::jthread producer([&] { queue.Enqueue({mSource, kTime_Zero, 2, false, {}, MakeNotify(2)}); });
        atWindow.Wait();

        queue.TearDown();
        leaveWindow.Set(); // for a teardown that did not wait
        producer.join();
        EXPECT_EQ(mLog, Log{});
        EXPECT_EQ(CountLiveNotifications(), 0);
    }
    {
        SCOPED_TRACE("with a producer that comes once teardown has begun");
        mLog.clear();
        Event settled, tornDown;
        std::atomic<bool> isCounted = false;
        std::jthread producer;
        AudioPrefetchQueue queue(clock, [&](AudioPrefetchQueue::Step inStep) {
            if (inStep == kStopping) {
                // The producer is started from within teardown, so it certainly arrives after
                // stopping has begun.
                producer = std::jthread([&] {
                    queue.Enqueue({mSource, kTime_Zero, 3, false, {}, MakeNotify(3)});
                    settled.Set();
                });
                // Wakes either because the request was turned away or because the producer was
                // counted after all; only the first is right.
                settled.Wait();
            } else if (inStep == kCounted) {
                // Teardown would wait for this producer, so hold it only until the test gives up.
                isCounted = true;
                settled.Set();
                tornDown.Wait();
            }
        });

        queue.TearDown();
        tornDown.Set();
        producer.join();
        EXPECT_FALSE(isCounted);
        EXPECT_EQ(mLog, Log{});
        EXPECT_EQ(CountLiveNotifications(), 0);
    }
#else
    GTEST_SKIP() << "Only a checked build can hold a thread where teardown may begin.";
#endif
}

TEST_F(Prefetch, TracesTheHostsExceptionsAndGoesOn)
{
    TraceRecorder trace(kTraceCategory, 1);
    // A source that throws does not fail its request: the answer is still success, hence "done 1".
    const auto source = OnPrefetch([](TickTime, unsigned) { throw std::runtime_error("offline"); });
    PrefetchAudio(source, kTime_Zero, 1, false, MakeNotify(1));
    // What is thrown is no std::exception, so the trace can only call it unknown.
    PrefetchAudio(mSource, kTime_Zero, 2, false, OnComplete([](Result) { throw 42; }));
    Request(3);

    EXPECT_EQ(Finish(), (Log{"done 1", "read 2", "read 3", "done 3"}));
    EXPECT_EQ(trace.TakeMessages(),
        (Log{"<Cx.audioprefetch> <1> IAsyncAudioSource::Prefetch: exception: offline",
            "<Cx.audioprefetch> <1> IAudioPrefetchNotify::Complete: exception: unknown"}));
}

TEST_F(Prefetch, TheHostMayCallBackFromASourceANotificationAndADestructor)
{
    Event done;
    const auto source = OnPrefetch([&](TickTime, unsigned) {
        // A shared_ptr made with a deleter runs it even for a null pointer, so releasing the
        // notification calls Reset.
        std::shared_ptr<void> resetsWhenReleased(nullptr, [](void*) { Reset(); });
        PrefetchAudio(
            mSource, kTime_Zero, 1, false, OnComplete([kept = std::move(resetsWhenReleased)](Result) {}));
        // Drops the request queued just above, whose notification then calls Reset again from its
        // destructor, nested inside this call.
        Reset();
    });
    PrefetchAudio(source, kTime_Zero, 1, false, OnComplete([&](Result) {
        Request(2);
        CancelAllPendingPrefetchRequests();
        Request(3);
        done.Set();
    }));
    // Requests 2 and 3 are queued by the notification, so Finish must not start waiting before
    // that has run.
    done.Wait();
    EXPECT_EQ(Finish(), (Log{"cancelled 2", "read 3", "done 3"}));
}

TEST_F(Prefetch, EveryRequestIsServedWithoutALaterOne)
{
    // Each producer waits for its own answer, so a missed wake-up leaves all of them waiting.
    const auto source = OnPrefetch([](TickTime, unsigned) {});
    // A lone producer lets the queue run empty between requests, so the worker has to be woken
    // again and again; four of them overlap.
    for (const int numProducers : {1, 4}) {
        std::vector<std::jthread> producers;
        for (int p = 0; p < numProducers; ++p) {
            producers.emplace_back([&] {
                for (int i = 0; i < 2000 && !HasFailure(); ++i) {
                    Event answered;
                    // The notification refers to a local event, so the wait below must come before
                    // the event goes out of scope.
                    PrefetchAudio(source, kTime_Zero, 1, false, OnComplete([&](Result) { answered.Set(); }));
                    answered.Wait();
                }
            });
        }
    }
}

TEST_F(Prefetch, RacingProducersAreAnsweredOnceWhileOthersCancelAndReset)
{
    constexpr int kProducers = 4;
    constexpr int kRequestsEach = 10'000;

    for (const bool resets : {false, true}) {
        SCOPED_TRACE(resets ? "with resets" : "without resets");
        // Every request has its own start time, which serves as its index into both lists.
        std::vector<std::atomic<int>> reads(kProducers * kRequestsEach);
        std::vector<std::atomic<int>> answers(reads.size());
        const auto source = OnPrefetch([&](TickTime inStart, unsigned) { ++reads[inStart.GetTicks()]; });

        const auto produce = [&](int inFirst) {
            for (int i = inFirst; i < inFirst + kRequestsEach; ++i) {
                PrefetchAudio(
                    source, TickTime(i), 1, false, OnComplete([&, i, token = mToken](Result inResult) {
                        // A request answered with success was read exactly once, and a cancelled
                        // one was never read.
                        EXPECT_EQ(reads[i], inResult == kResult_Success ? 1 : 0);
                        ++answers[i];
                    }));
                if (i % 3001 == 0)
                    CancelAllPendingPrefetchRequests();
                if (resets && i % 101 == 0)
                    Reset();
            }
        };
        std::vector<std::jthread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back(produce, p * kRequestsEach);
        // Joins the producers, so that nothing is queued behind Finish.
        producers.clear();
        Finish();

        // Without resets each request gets one answer. A reset may drop a request unanswered, but
        // none is answered twice.
        EXPECT_TRUE(std::ranges::all_of(
            answers, [&](int inCount) { return inCount == 1 || (resets && inCount == 0); }));
    }
}

} // namespace
} // namespace Cx::AudioPrefetch
