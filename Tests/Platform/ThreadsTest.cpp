/*
 * Checks the gate, the trace output and the threaded work queue. The queue tests share a fixture
 * whose requests append letters to a string, so the string shows what ran and in which order. To
 * make timing predictable, a test parks the worker inside a request with an obstacle, queues more
 * behind it, and then lifts the obstacle. The log has no lock, so it is read only once the worker
 * is known to be past the requests that write to it.
 */
#include "Support/AllocationCounter.h"
#include "Support/Callbacks.h"
#include "Support/TraceRecorder.h"

#include <Brel/ThreadedWorkQueue.h>
#include <kelocore/ThreadID.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Cx {
namespace {

using namespace Testing;
using kelocore::threads::Gate;
using kelocore::threads::GetCurrentThreadID;

TEST(Gate, TimesOutWhileClosedAndLetsEveryoneThroughWhileOpen)
{
    Gate gate;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(gate.PassThrough(20));
    // One millisecond less than was asked for, so a wait that ends a trifle early by this clock
    // still passes.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
    {
        // Both threads are joined at the end of the block, so the test gets past it only if
        // opening the gate once released them both.
        const std::jthread first([&] { EXPECT_TRUE(gate.PassThrough(Gate::kForever)); });
        const std::jthread second([&] { EXPECT_TRUE(gate.PassThrough(kPatienceInMilliseconds)); });
        EXPECT_FALSE(gate.PassThrough(5));
        gate.Open();
    }
    EXPECT_TRUE(gate.PassThrough(0));
    gate.Close();
    EXPECT_FALSE(gate.PassThrough(0));
}

TEST(Trace, WritesTheLevelsThatAreOnUnderTheThreadsNumber)
{
    using namespace kelocore::debug;
    const std::uint32_t changes = TraceChangeCount();
    TraceRecorder trace("Test.On", 3);
    EXPECT_NE(TraceChangeCount(), changes);

    // The category is on up to level 3: level 3 is written, level 4 is not, and a category without
    // a level stays silent.
    TraceMessage("Test.On", 3, "heard");
    TraceMessage("Test.On", 4, "too detailed");
    TraceMessage("Test.Unset", 1, "off");
    const std::uint64_t thread = GetCurrentThreadID();
    EXPECT_EQ(trace.TakeLines(), std::vector{'<' + std::to_string(thread) + "> <Test.On> <3> heard\r\n"});
    std::thread([&] { EXPECT_NE(GetCurrentThreadID(), thread); }).join();

    // A category without a level follows the default one only when the third argument allows it.
    // "Test.On" has its own level 3, which wins over the default 5.
    const TraceRecorder byDefault(kDefaultTraceCategory, 5);
    EXPECT_TRUE(TraceEnabled("Test.Unset", 5, true));
    EXPECT_FALSE(TraceEnabled("Test.Unset", 5, false));
    EXPECT_FALSE(TraceEnabled("Test.On", 5, true));
}

class WorkQueue : public testing::Test {
protected:
    void SetUp() override
    {
        // Requests are refused until the queue has been initialized.
        EXPECT_FALSE(mQueue->QueueRequest(Append('!')));
        ASSERT_TRUE(Initialize());
    }

    bool Initialize()
    {
        return mQueue->Initialize(0, 0, Brel::ConstString(u"Caf\u00E9"), Brel::ConstString(u"Test"));
    }

    // The request shares ownership of the log, so the log's use count tells whether requests are
    // still alive.
    InterfaceRef<Brel::IThreadedQueueRequest> Append(char inLetter)
    {
        return OnProcess([log = mLog, inLetter] { *log += inLetter; });
    }

    // Returns once the worker is inside the obstacle. The request keeps a reference to it, so the
    // obstacle must live until it has been lifted and passed.
    void Block(Obstacle& ioObstacle)
    {
        mQueue->QueueRequest(OnProcess([&] { ioObstacle.Block(); }));
        ioObstacle.WaitUntilReached();
    }

    // Relies on requests running in order: when this last one runs, those queued before it are
    // over and the log can be read. It would wait forever on a paused queue or behind an obstacle
    // that is still in place.
    const std::string& Finish()
    {
        Event done;
        mQueue->QueueRequest(OnProcess([&] { done.Set(); }));
        done.Wait();
        return *mLog;
    }

    std::shared_ptr<std::string> mLog = std::make_shared<std::string>();
    Obstacle mObstacle;
    // Declared last and thus destroyed first, while the log and the obstacle that requests refer
    // to still exist.
    InterfaceRef<Brel::ThreadedWorkQueue> mQueue = Brel::MakeRef<Brel::ThreadedWorkQueue>();
};

TEST_F(WorkQueue, RunsEachQueueingInOrderAndOutlivesExceptions)
{
    TraceRecorder trace("Caf\xC3\xA9", 1);
    const auto repeated = Append('a');
    const auto throwing = OnProcess([] { throw std::runtime_error("broken"); });
    // The same request object is queued twice and runs twice, the second time after one that
    // throws.
    for (const auto& request : {repeated, Append('b'), throwing, repeated})
        EXPECT_TRUE(mQueue->QueueRequest(request));
    EXPECT_FALSE(mQueue->QueueRequest(nullptr));

    EXPECT_EQ(Finish(), "aba");
    EXPECT_EQ(trace.TakeMessages(), std::vector<std::string>{"<Caf\xC3\xA9> <1> Test: exception: broken"});
}

TEST_F(WorkQueue, QueuesBehindARunningRequestAndAllocatesOnlyToGrow)
{
    const auto request = Append('a');
    const auto countAllocationsOfABacklog = [&] {
        Obstacle obstacle;
        Block(obstacle);
        // Starts after the worker is parked and is read before it is released, so only the
        // queueing of the backlog is counted.
        const AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
            mQueue->QueueRequest(request);
        const std::ptrdiff_t allocations = counter.GetAllocations();
        obstacle.Lift();
        Finish();
        return allocations;
    };
    // The first backlog may make the storage grow; the second, of equal length, must fit into it.
    countAllocationsOfABacklog();
    EXPECT_EQ(countAllocationsOfABacklog(), 0);
    EXPECT_EQ(mLog->size(), 200u);
}

TEST_F(WorkQueue, HoldsRequestsBackWhilePausedAndCanBeStoppedThen)
{
    Gate ran;
    mQueue->Pause();
    // Pausing does not nest: a single Resume undoes both calls.
    mQueue->Pause();
    mQueue->QueueRequest(OnProcess([&] { ran.Open(); }));
    EXPECT_FALSE(ran.PassThrough(20));
    mQueue->Resume();
    EXPECT_TRUE(ran.PassThrough(kPatienceInMilliseconds));

    mQueue->Pause();
    mQueue->QueueRequest(Append('a'));
    mQueue->Stop();
    EXPECT_FALSE(Initialize());
    EXPECT_FALSE(mQueue->QueueRequest(Append('b')));
    EXPECT_EQ(*mLog, "");
    // Only the fixture still holds the log, so the waiting request and the refused one have both
    // been destroyed.
    EXPECT_EQ(mLog.use_count(), 1);
}

TEST_F(WorkQueue, EveryStopWaitsForTheRunningRequest)
{
    mQueue->QueueRequest(OnProcess([&] {
        mObstacle.Block();
        *mLog = "finished";
    }));
    mObstacle.WaitUntilReached();

    const auto stop = [&] {
        mQueue->Stop();
        EXPECT_EQ(*mLog, "finished");
    };
    const std::jthread first(stop);
    const std::jthread second(stop);
    // Spins until a Stop has taken hold, so that the obstacle is lifted only after stopping has
    // begun. Any '!' accepted until then must be dropped, or the log would not read "finished".
    while (mQueue->QueueRequest(Append('!')))
        std::this_thread::yield();
    mObstacle.Lift();
}

TEST_F(WorkQueue, ARequestMayStopAndDestroyItsOwnQueue)
{
    Event destroyed;
    Block(mObstacle);
    mQueue->QueueRequest(OnProcess([&] {
        // This runs on the queue's own worker, so Stop must not wait for the running request, and
        // the next line lets go of the fixture's reference from inside it.
        mQueue->Stop();
        mQueue = nullptr;
        destroyed.Set();
    }));
    // Has to be queued before the obstacle is lifted, because the request ahead of it clears
    // mQueue.
    mQueue->QueueRequest(Append('!'));
    mObstacle.Lift();
    destroyed.Wait();
    EXPECT_EQ(*mLog, "");
}

} // namespace
} // namespace Cx
