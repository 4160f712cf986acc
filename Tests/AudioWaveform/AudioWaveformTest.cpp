/*
 * Tests the queue that fills waveform buffers on a worker thread of its own, and the requests and
 * buffers that go through it. A request serves as the notification of a prefetch: Complete queues
 * it for the worker, while Process runs its generator on the calling thread. The queue comes into
 * being with a request and Clear does away with it, so a pause ends with the queue it was set on.
 */
#include "Support/Callbacks.h"
#include "Support/ContractRecorder.h"
#include "Support/OwnProcess.h"
#include "Support/TraceRecorder.h"

#include <Brel/StationRegistry.h>
#include <Cantrix/AudioWaveformQueue.h>
#include <Cantrix/AudioWaveformWaitableGateHolder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace Cx::AudioWaveformQueue {
namespace {

using namespace Testing;

constexpr auto CreateGate = AudioWaveformWaitableGateHolder::CreateWaitableGateHolder;
constexpr auto CreateRequest = AudioWaveformRequest::CreateAudioWaveformRequest;

// Returns once the worker has reached a request that is queued now, and so is past those queued
// before. It would hang on a paused queue.
void WaitForWaveformWorker()
{
    Event done;
    MakeWaveformRequest([&] { done.Set(); })->Complete(kResult_Success);
    done.Wait();
}

TEST(Waveform, IsFilledOnASecondWorkerAfterItsPrefetchWhateverTheAnswer)
{
    for (const bool cancels : {false, true}) {
        std::set threads{std::this_thread::get_id()};
        const auto source
            = OnPrefetch([&](TickTime, unsigned) { threads.insert(std::this_thread::get_id()); });
        const auto generator = OnGenerate([&](const WaveformJob& inJob) {
            threads.insert(std::this_thread::get_id());
            EXPECT_EQ(inJob.mStart, TickTime(10));
            EXPECT_EQ(inJob.mEnd, TickTime(20));
            inJob.mBuffer->GetChannelData()->assign(2, IAudioWaveformBuffer::Channel(inJob.mCount, 0.5f));
            inJob.mGate->Open();
        });
        const auto buffer = CreateAudioWaveformBuffer();
        const auto gate = CreateGate();

        // With its worker blocked, the prefetch is still pending when it is cancelled, and the
        // gate cannot open before the obstacle is lifted.
        Obstacle obstacle;
        BlockPrefetchWorker(obstacle);
        AudioPrefetch::PrefetchAudio(source, TickTime(10), 1, false,
            CreateRequest(generator, TickTime(10), TickTime(20), 300, buffer, gate));
        if (cancels)
            AudioPrefetch::CancelAllPendingPrefetchRequests();
        EXPECT_EQ(gate->Wait(1), kResult_TimedOut);
        obstacle.Lift();

        ASSERT_EQ(gate->Wait(kPatienceInMilliseconds), kResult_Success);
        // A cancelled prefetch never reaches its source but still completes, so only this thread
        // and the waveform worker are in the set. Otherwise the prefetch worker is the third.
        EXPECT_EQ(threads.size(), cancels ? 2u : 3u);
        EXPECT_EQ(buffer->GetNumChannels(), 2u);
        EXPECT_EQ(buffer->GetChannelLength(), 300u);
        EXPECT_FALSE(buffer->IsSignaled());
        gate->Close();
        EXPECT_EQ(gate->Wait(0), kResult_TimedOut);
    }
}

TEST(Waveform, AGeneratorThatThrowsOrIsMissingDoesNotStallTheQueue)
{
    TraceRecorder trace("Cx::AudioWaveformQueue", 1);
    const auto empty = Brel::MakeRef<AudioWaveformRequest>();
    EXPECT_THROW(empty->Process(), Brel::NullInterfaceException);

    // Process throws to its caller, but on the worker a failed request only leaves a trace. Three
    // fail here, the empty one twice and the one that throws 42, and the wait shows that the
    // worker goes on after them.
    empty->Complete(kResult_Success);
    empty->Complete(kResult_Success);
    MakeWaveformRequest([] { throw 42; })->Complete(kResult_Success);
    WaitForWaveformWorker();
    EXPECT_EQ(trace.TakeLines().size(), 3u);
}

TEST(Waveform, ClearWaitsForTheRunningGeneratorAndDropsTheRest)
{
    Event started;
    bool gaveUp = false;
    MakeWaveformRequest([&] {
        started.Set();
        while (!IsAborted())
            std::this_thread::yield();
        gaveUp = true;
    })->Complete(kResult_Success);
    started.Wait();

    Pause(true);
    const auto token = std::make_shared<int>();
    MakeWaveformRequest([token] { ADD_FAILURE(); })->Complete(kResult_Success);
    // Clear turns IsAborted true, which releases the generator, and returns only after it has
    // ended, so gaveUp can be a plain bool. The waiting request must be destroyed by then, which
    // leaves the token one owner.
    Clear();
    EXPECT_TRUE(gaveUp);
    EXPECT_EQ(token.use_count(), 1);

    WaitForWaveformWorker(); // on a new queue, which is not paused
    EXPECT_FALSE(IsAborted());
}

TEST(Waveform, ClearWaitsForAGeneratorWhoseQueueWasClearedAlready)
{
    // The queue is gone, by the generator's own hand or by another thread that is still waiting for it, but
    // the generator goes on for a while. A host that clears now must find it done.
    for (const bool byItself : {true, false}) {
        Event running;
        std::atomic<bool> finished = false;
        MakeWaveformRequest([&] {
            if (byItself)
                Clear();
            running.Set();
            while (!IsAborted())
                std::this_thread::yield();
            // Keeps the generator going after it has seen the abort, so that a Clear that returned
            // too early would find finished still false.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        })->Complete(kResult_Success);
        running.Wait();

        std::thread other;
        if (!byItself) {
            other = std::thread(Clear);
            // Once IsAborted is true the other Clear is under way, so the one below comes second.
            while (!IsAborted())
                std::this_thread::yield();
        }
        Clear();
        EXPECT_TRUE(finished) << (byItself ? "by itself" : "by another thread");
        if (other.joinable())
            other.join();
        while (!finished) // what the generator uses must outlive it
            std::this_thread::yield();
    }
}

TEST(Waveform, PauseHoldsRequestsBackOnlyOnAQueueThatExists)
{
    Clear();
    // There is no queue after Clear, so this has no effect and the next request runs. That request
    // also creates the queue that the second Pause holds back.
    Pause(true);
    WaitForWaveformWorker();

    kelocore::threads::Gate ran;
    Pause(true);
    MakeWaveformRequest([&] { ran.Open(); })->Complete(kResult_Success);
    EXPECT_FALSE(ran.PassThrough(20));
    Pause(false);
    EXPECT_TRUE(ran.PassThrough(kPatienceInMilliseconds));
}

TEST(Waveform, AGeneratorMayClearItsOwnQueueAndAskForMore)
{
    Event done;
    MakeWaveformRequest([&] {
        // This runs on the waveform worker, so Clear must not wait for the generator that called
        // it. The source below clears again from the prefetch worker, and the last request must
        // still find a queue to run on.
        Clear();
        AudioPrefetch::PrefetchAudio(OnPrefetch([](TickTime, unsigned) { Clear(); }), kTime_Zero, 1, false,
            MakeWaveformRequest([&] { done.Set(); }));
    })->Complete(kResult_Success);
    done.Wait();
}

TEST(Waveform, StartsOutNotAbortedAndCountsBuffersFromOne)
{
    // The abort flag and the serial numbers belong to the process, so other tests would have
    // changed them.
    RunInOwnProcess([] {
        EXPECT_FALSE(IsAborted());
        Shutdown();
        EXPECT_TRUE(IsAborted());
        EXPECT_EQ(CreateAudioWaveformBuffer()->GetSerialNumber(), 1u);
        EXPECT_EQ(CreateAudioWaveformBuffer()->GetSerialNumber(), 2u);
    });
}

TEST(WaveformRequest, ReportsABadRangeAndKeepsIt)
{
    const ContractRecorder recorder;
    TickTime start;
    const auto generator = OnGenerate([&](const WaveformJob& inJob) { start = inJob.mStart; });
    // Both checks fail, as -1 is neither above -1 nor at least 0, but they only report: the
    // generator still gets the range as given.
    CreateRequest(generator, TickTime(-1), TickTime(-1), 0, nullptr, nullptr)->Process();

    EXPECT_EQ(start, TickTime(-1));
    EXPECT_EQ(recorder.Describe(),
        (std::vector<std::string>{"Cx::AudioWaveformRequest::Init:280 inEnd > inStart",
            "Cx::AudioWaveformRequest::Init:281 inStart >= kelomediatypes::kTime_Zero"}));
}

TEST(WaveformRequest, IsEqualOnlyIfAllSixValuesAre)
{
    const auto generator = OnGenerate({});
    const auto buffer = CreateAudioWaveformBuffer();
    const auto gate = CreateGate();
    // 3 keeps the range valid both as a start and as an end. Generators, buffers and gates are
    // compared by identity, so a new one of the same kind makes a difference.
    const TickTime start(1), end(5), other(3);
    const auto request = CreateRequest(generator, start, end, 7, buffer, gate);

    EXPECT_TRUE(*request == *CreateRequest(generator, start, end, 7, buffer, gate));
    for (const auto& different : {
             CreateRequest(OnGenerate({}), start, end, 7, buffer, gate),
             CreateRequest(generator, other, end, 7, buffer, gate),
             CreateRequest(generator, start, other, 7, buffer, gate),
             CreateRequest(generator, start, end, 8, buffer, gate),
             CreateRequest(generator, start, end, 7, nullptr, gate),
             CreateRequest(generator, start, end, 7, buffer, CreateGate()),
         }) {
        EXPECT_FALSE(*request == *different);
    }
}

TEST(WaveformBuffer, KeepsTheHostsValues)
{
    const auto buffer = CreateAudioWaveformBuffer();
    EXPECT_EQ(buffer->GetChannelLength(), 0u);
    EXPECT_TRUE(buffer->IsValid() && buffer->GetUserEnable() && !buffer->GetUserFlag());

    EXPECT_EQ(buffer->Signal(), 1);
    EXPECT_EQ(buffer->Invalidate(), 0);
    buffer->SetUserFlag(true);
    buffer->SetUserEnable(false);
    // Only the low 32 bits are kept: 2^32 + 5 comes back as 5.
    buffer->SetUserValue((std::uint64_t{1} << 32) + 5);
    EXPECT_TRUE(buffer->IsSignaled() && !buffer->IsValid());
    EXPECT_TRUE(buffer->GetUserFlag() && !buffer->GetUserEnable());
    EXPECT_EQ(buffer->GetUserValue(), 5u);
}

TEST(WaveformBuffer, DisposesOnlyOfTheStationsThatItRegistered)
{
    using Brel::StationRegistry;
    auto buffer = CreateAudioWaveformBuffer();
    const auto registerOwn = [&] {
        // An empty ID makes the buffer register a station of its own.
        buffer->SetStationID({});
        EXPECT_TRUE(StationRegistry::IsRegistered(buffer->GetStationID()));
        return buffer->GetStationID();
    };
    const auto hosts = StationRegistry::RegisterUniqueStation();

    const auto first = registerOwn();
    const auto second = registerOwn();
    buffer->SetStationID(hosts);
    EXPECT_EQ(buffer->GetStationID(), hosts);
    const auto third = registerOwn();
    // Drops the last reference, which ends the buffer. Its own stations must be gone by then, even
    // those that a later ID replaced.
    buffer = nullptr;

    for (const auto& own : {first, second, third})
        EXPECT_FALSE(StationRegistry::IsRegistered(own));
    EXPECT_TRUE(StationRegistry::IsRegistered(hosts));
}

} // namespace
} // namespace Cx::AudioWaveformQueue
