/*
 * Turns plain functions into the objects that the library's queue, prefetch and waveform code
 * calls back. Each factory function defines a local class over one shared template, which stores
 * the function, and overrides the interface's method to call it. On top of these, a pair of events
 * can hold the prefetch worker inside a callback, and a marker request shows when the worker has
 * caught up.
 */
#pragma once

#include "Support/Event.h"

#include <Cantrix/AudioPrefetch.h>
#include <Cantrix/AudioWaveformRequest.h>

#include <functional>

// The objects that the worker threads call, each made from a function.
namespace Cx::Testing {

template <class Self, class Interface, class Signature>
struct Callback : Brel::Implements<Self, Interface> {
    explicit Callback(std::function<Signature> inFunction)
        : mFunction(std::move(inFunction))
    {
    }

    // Runs on whichever thread calls the interface, so anything it captures by reference must
    // outlive the last call. An empty function would throw there.
    std::function<Signature> mFunction;
};

inline InterfaceRef<Brel::IThreadedQueueRequest> OnProcess(std::function<void()> inFunction)
{
    struct Request final : Callback<Request, Brel::IThreadedQueueRequest, void()> {
        using Callback::Callback;
        void Process() override { mFunction(); }
    };
    return Brel::MakeRef<Request>(std::move(inFunction));
}

inline InterfaceRef<IAsyncAudioSource> OnPrefetch(std::function<void(TickTime, unsigned)> inFunction)
{
    struct Source final : Callback<Source, IAsyncAudioSource, void(TickTime, unsigned)> {
        using Callback::Callback;
        // The start time is copied out of the pointer, so the function may keep it after the call.
        void Prefetch(const TickTime* inStart, unsigned inFrames) override { mFunction(*inStart, inFrames); }
        void ReadAudio(const TickTime&, AudioBuffer& outBuffer) override { outBuffer.Zero(); }
    };
    return Brel::MakeRef<Source>(std::move(inFunction));
}

inline InterfaceRef<IAudioPrefetchNotify> OnComplete(std::function<void(Result)> inFunction)
{
    struct Notify final : Callback<Notify, IAudioPrefetchNotify, void(Result)> {
        using Callback::Callback;
        void Complete(Result inResult) override { mFunction(inResult); }
    };
    return Brel::MakeRef<Notify>(std::move(inFunction));
}

// Holds copies of the times and references to the buffer and the gate, so a test can store a job
// and finish it after the generator has returned.
struct WaveformJob {
    TickTime mStart;
    TickTime mEnd;
    std::uint64_t mCount;
    InterfaceRef<IAudioWaveformBuffer> mBuffer;
    InterfaceRef<IAudioWaveformWaitableGateHolder> mGate;
};

inline InterfaceRef<IAudioWaveformGenerator> OnGenerate(std::function<void(const WaveformJob&)> inFunction)
{
    struct Generator final : Callback<Generator, IAudioWaveformGenerator, void(const WaveformJob&)> {
        using Callback::Callback;
        void GenerateWaveform(const TickTime* inStart, const TickTime* inEnd, std::uint64_t inCount,
            InterfaceRef<IAudioWaveformBuffer> ioBuffer, bool inFirstHostFlag,
            InterfaceRef<IAudioWaveformWaitableGateHolder> ioGate,
            InterfaceRef<Brel::BrelUnknown> inHostObject, bool inSecondHostFlag) override
        {
            // A mismatch fails the test but does not return, so the function still runs and nobody
            // waits in vain for its effect.
            EXPECT_FALSE(inFirstHostFlag || inHostObject || inSecondHostFlag);
            mFunction({*inStart, *inEnd, inCount, ioBuffer, ioGate});
        }
    };
    return Brel::MakeRef<Generator>(std::move(inFunction));
}

/// A waveform request whose generator only calls the function.
inline InterfaceRef<AudioWaveformRequest> MakeWaveformRequest(std::function<void()> inFunction)
{
    const auto generator = OnGenerate([inFunction](const WaveformJob&) { inFunction(); });
    return AudioWaveformRequest::CreateAudioWaveformRequest(
        generator, kTime_Zero, TickTime(1), 1, nullptr, nullptr);
}

/// Keeps a worker thread inside host code, so that a test can arrange what waits behind it.
class Obstacle {
public:
    /// For the worker to call.
    void Block()
    {
        // Must come before the wait: a test lifts the obstacle only after it has seen it reached,
        // so in the other order both threads would wait for each other.
        mReached.Set();
        mLifted.Wait();
    }

    InterfaceRef<IAsyncAudioSource> AsSource()
    {
        // The source captures this object by address, so the obstacle must outlive the request and
        // be lifted before it goes.
        return OnPrefetch([this](TickTime, unsigned) { Block(); });
    }

    void WaitUntilReached() { mReached.Wait(); }
    void Lift() { mLifted.Set(); }

private:
    Event mReached;
    Event mLifted;
};

/// Returns once the prefetch worker is inside the obstacle.
inline void BlockPrefetchWorker(Obstacle& ioObstacle)
{
    // The request has no notifier; the obstacle's own event tells that the worker has arrived. The
    // caller has to lift the obstacle later.
    AudioPrefetch::PrefetchAudio(ioObstacle.AsSource(), kTime_Zero, 1, false, nullptr);
    ioObstacle.WaitUntilReached();
}

/// Returns once the prefetch worker has answered and released every request queued so far.
inline void WaitForPrefetchWorker()
{
    const auto source = OnPrefetch([](TickTime, unsigned) {});
    // Starting with a result other than success makes the loop run at least once; any refused
    // attempt is repeated.
    for (Result result = kResult_PrefetchCancelled; result != kResult_Success;) { // the queue may be full
        // An event stays set, so each attempt needs a new one.
        Event answered;
        // If no answer comes, the wait fails the test and this value ends the loop instead of
        // starting another long wait.
        result = kResult_Success;
        AudioPrefetch::PrefetchAudio(source, kTime_Zero, 1, false, OnComplete([&](Result inResult) {
            // Stored before the event is set, so the waiting thread reads the finished value.
            result = inResult;
            answered.Set();
        }));
        answered.Wait();
    }
}

} // namespace Cx::Testing
