/*
 * Checks what Initialize and Shutdown do to the state of the whole process: the prefetch queue,
 * the time scaler factory and the nesting limit. Each test runs in a process of its own, because a
 * queue that was shut down does not come back. TakesRequests tells from outside whether there is a
 * queue, and the tests call it before, during and after a shutdown.
 */
#include "Support/Callbacks.h"
#include "Support/OwnProcess.h"

#include <Cantrix/Cantrix.h>

#include <gtest/gtest.h>

#include <thread>

#ifdef __GLIBC__
#include <pthread.h>
#endif

namespace Cx {
namespace {

using namespace Testing;

/// Whether the prefetch queue keeps a request or at least refuses it. The worker must be blocked, or gone.
bool TakesRequests()
{
    // A kept request holds a second reference to the flag, and a refused one sets it. Without a
    // queue the request is dropped in silence: the count is back at 1 and the flag still false.
    const auto refused = std::make_shared<bool>();
    AudioPrefetch::PrefetchAudio(OnPrefetch([](TickTime, unsigned) { ADD_FAILURE(); }), kTime_Zero, 1, false,
        OnComplete([refused](Result) { *refused = true; }));
    return refused.use_count() > 1 || *refused;
}

TEST(Lifecycle, PrefetchRunsOnlyBetweenTheFirstInitializeAndShutdown)
{
    RunInOwnProcess([] {
        const auto expectNoQueue = [] {
            EXPECT_FALSE(TakesRequests());
            CancelAllPendingPrefetchRequests();
            AudioPrefetch::Reset();
            Shutdown();
        };
        expectNoQueue();
        Initialize();
        // Calls are not counted: one Shutdown ends both. A further Initialize after it does not
        // bring the queue back.
        Initialize();
        WaitForPrefetchWorker();
        Shutdown();
        expectNoQueue();
        Initialize();
        expectNoQueue();
    });
}

TEST(Lifecycle, InstallsItsOwnTimeScalerFactoryAndRemovesIt)
{
    RunInOwnProcess([] {
        EXPECT_FALSE(GetAudioTimeScalerFactory());
        const auto hosts = Brel::MakeRef<AudioTimeScalerFactory>();
        // Initialize replaces this factory, and Shutdown leaves none instead of putting it back.
        SetAudioTimeScalerFactory(hosts);

        Initialize();
        EXPECT_TRUE(GetAudioTimeScalerFactory());
        EXPECT_NE(GetAudioTimeScalerFactory(), hosts);
        Shutdown();
        EXPECT_FALSE(GetAudioTimeScalerFactory());
    });
}

TEST(Lifecycle, ReadsTheNestingLimitFromTheDebugDatabase)
{
    RunInOwnProcess([] {
        Initialize();
        EXPECT_EQ(GetMaxNestableSequenceInstances(), 200u);

        // Each Initialize reads the entry again. Letters and a number too large for 32 bits give
        // 0, and leading blanks are skipped.
        const std::pair<const char*, unsigned> cases[]
            = {{"12", 12}, {"abc", 0}, {"3", 3}, {"", 0}, {"99999999999", 0}, {"  7", 7}};
        for (const auto& [text, limit] : cases) {
            kelocore::debug::DebugDatabase::Instance().SetEntry("Zt.Cantrix.ComplexityBeforeRender", text);
            Initialize();
            EXPECT_EQ(GetMaxNestableSequenceInstances(), limit) << text;
        }
        Shutdown();
        EXPECT_EQ(GetMaxNestableSequenceInstances(), 7u);
    });
}

TEST(Lifecycle, ShutdownFinishesTheRunningRequestAndNotifiesNoWaitingOne)
{
    RunInOwnProcess([] {
        Initialize();
        Obstacle obstacle;
        bool finished = false;
        AudioPrefetch::PrefetchAudio(
            obstacle.AsSource(), kTime_Zero, 1, false, OnComplete([&](Result) { finished = true; }));
        obstacle.WaitUntilReached();

        // Each request holds the token in its source and in its notification. The first five are
        // cancelled and the other five just wait, and a count of 1 at the end shows that both
        // kinds were destroyed.
        const auto token = std::make_shared<int>();
        for (int i = 0; i < 10; ++i) {
            AudioPrefetch::PrefetchAudio(OnPrefetch([token](TickTime, unsigned) { ADD_FAILURE(); }),
                kTime_Zero, 1, false, MakeWaveformRequest([token] {}));
            if (i == 4)
                CancelAllPendingPrefetchRequests();
        }
        AudioWaveformQueue::Shutdown();

        // Shutdown waits for the running request, so another thread has to lift the obstacle, and
        // not before the queue has stopped taking requests. Being declared last, the thread is
        // joined before the obstacle goes away.
        const std::jthread liftsOnceTeardownHasBegun([&] {
            while (TakesRequests())
                std::this_thread::yield();
            obstacle.Lift();
        });
        Shutdown();
        EXPECT_TRUE(finished);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_TRUE(AudioWaveformQueue::IsAborted());
    });
}

TEST(Lifecycle, ANotificationMayShutTheLibraryDown)
{
    RunInOwnProcess([] {
        Initialize();
        Event done;
        AudioPrefetch::PrefetchAudio(
            OnPrefetch([](TickTime, unsigned) {}), kTime_Zero, 1, false, OnComplete([&](Result) {
                // This runs on the prefetch worker, so Shutdown must not wait for that thread to
                // end.
                Shutdown();
                done.Set();
            }));
        done.Wait();
        EXPECT_FALSE(TakesRequests());
    });
}

TEST(Lifecycle, AProcessExitsWithoutShutdownWhileBothWorkersSleep)
{
    RunInOwnProcess([] {
        Initialize();
        AudioWaveformQueue::GetQueue();
        WaitForPrefetchWorker();
    });
}

TEST(Lifecycle, AProcessExitsWithoutShutdownWhileBothWorkersAreStuck)
{
    RunInOwnProcess([] {
        Initialize();
        Event sourceIsStuck, generatorIsStuck;
        const auto hang = [](Event& outStuck) {
            outStuck.Set();
            // Nothing else can reach this gate, so it never opens and the worker is still inside
            // the call when the process exits.
            kelocore::threads::Gate().PassThrough(kelocore::threads::Gate::kForever);
        };
        AudioPrefetch::PrefetchAudio(
            OnPrefetch([&](TickTime, unsigned) { hang(sourceIsStuck); }), kTime_Zero, 1, false, nullptr);
        MakeWaveformRequest([&] { hang(generatorIsStuck); })->Complete(kResult_Success);
        sourceIsStuck.Wait();
        generatorIsStuck.Wait();
        EXPECT_TRUE(TakesRequests());
    });
}

#ifdef __GLIBC__

// Changes the default for threads that are created later without attributes, in the whole process.
void SetStackSizeOfNewThreads(std::size_t inBytes)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, inBytes);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

TEST(Lifecycle, InitializeThrowsIfNoThreadStartsAndMayBeRepeated)
{
    RunInOwnProcess([] {
        // No address space has room for a stack of 2^60 bytes, so creating a thread fails.
        SetStackSizeOfNewThreads(std::size_t{1} << 60);
        try {
            Initialize();
            ADD_FAILURE();
        } catch (const AudioPrefetchQueueFailure& failure) {
            EXPECT_STREQ(failure.what(),
                "Brel::AudioPrefetchQueueFailure failed with message: "
                "Brel::ThreadedWorkQueue::Initialize failed in Brel::AudioPrefetchQueue.");
        }
        // The failure leaves neither a queue nor a factory behind. Unlike after Shutdown, a
        // repeated Initialize then gives a working queue.
        EXPECT_FALSE(TakesRequests());
        EXPECT_FALSE(GetAudioTimeScalerFactory());

        SetStackSizeOfNewThreads(8 << 20);
        Initialize();
        WaitForPrefetchWorker();
    });
}

#endif

} // namespace
} // namespace Cx
