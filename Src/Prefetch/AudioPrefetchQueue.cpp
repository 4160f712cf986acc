/*
 * Takes prefetch requests from many threads and serves them one at a time on a worker thread.
 * `Enqueue` pushes a request into a ring and rings a doorbell; the worker pops it, reads ahead or
 * cancels, and answers. The worker, `Reset` and `TearDown` all pop, so they share
 * `mConsumerMutex`; producers do not take it but are counted, so that teardown can wait for them.
 * Ring positions put the requests in order, which lets `CancelAll` cancel by moving a mark.
 */
#include "Prefetch/AudioPrefetchQueue.h"

#include <Cantrix/AudioPrefetchQueueFailure.h>
#include <kelocore/Trace.h>

#include <string>
#include <thread>

namespace Cx::AudioPrefetch {
namespace {

constexpr int kPrefetchQueuePriority = 5;
constexpr std::chrono::seconds kPrefetchExpirySeconds{3};
constexpr int kDroppedTraceLevel = 5;

void ReadAhead(const PrefetchRequest& inRequest)
{
    kelocore::debug::CallAndTraceException(kTraceCategory, "IAsyncAudioSource::Prefetch",
        [&] { inRequest.mSource->Prefetch(&inRequest.mStart, inRequest.mNumFrames); });
}

void Answer(const PrefetchRequest& inRequest, Result inResult)
{
    if (!inRequest.mNotify)
        return;
    kelocore::debug::CallAndTraceException(
        kTraceCategory, "IAudioPrefetchNotify::Complete", [&] { inRequest.mNotify->Complete(inResult); });
}

void TraceDropped(unsigned inReadIndex)
{
    if (!kelocore::debug::TraceEnabled(kTraceCategory, kDroppedTraceLevel))
        return;
    kelocore::debug::TraceMessage(kTraceCategory, kDroppedTraceLevel,
        "Audio prefetch request dropped! Prefetch Queue Read Index: " + std::to_string(inReadIndex));
}

} // namespace

class AudioPrefetchQueue::AudioPrefetchWorker final
    : public Brel::Implements<AudioPrefetchWorker, Brel::IThreadedQueueRequest> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"5853d0a7-97d6-4642-9abf-d61a07d7915f"};

    // Holds a plain reference, so the queue must outlive its worker.
    explicit AudioPrefetchWorker(AudioPrefetchQueue& ioQueue)
        : mQueue(ioQueue)
    {
    }

    void Process() override { mQueue.ServeUntilTornDown(); }

private:
    AudioPrefetchQueue& mQueue;
};

AudioPrefetchQueue::AudioPrefetchQueue(Clock inClock)
    : mClock(inClock)
{
    Start();
}

#ifdef CANTRIX_CHECKED
AudioPrefetchQueue::AudioPrefetchQueue(Clock inClock, StepHook inHook)
    : mClock(inClock)
    , mStepHook(std::move(inHook))
{
    Start();
}
#endif

void AudioPrefetchQueue::Start()
{
    mWorkQueue = Brel::MakeRef<Brel::ThreadedWorkQueue>();
    const Brel::ConstString name(u"Cx::AudioPrefetch");
    // Thrown out of the constructor, so a queue without a running thread never comes into being.
    if (!mWorkQueue->Initialize(kPrefetchQueuePriority, 0, name, Brel::ConstString(u"Cantrix"))) {
        throw AudioPrefetchQueueFailure(
            u"Brel::ThreadedWorkQueue::Initialize failed in Brel::AudioPrefetchQueue.");
    }
    // The worker may start before this call returns, so the constructors must have set the clock
    // and the hook before they call `Start`.
    mWorkQueue->QueueRequest(Brel::MakeRef<AudioPrefetchWorker>(*this));
}

void AudioPrefetchQueue::Enqueue(PrefetchRequest inRequest)
{
    if (mIsTornDown) // so that producers which keep coming cannot hold teardown up
        return;
    // Counted before the flag is tested again. `TearDown` sets the flag first and reads the count
    // afterwards, so either this thread sees the flag or `TearDown` sees the count and waits.
    ++mNumPushing;
    Reach(Step::kCounted);
    if (mIsTornDown) {
        --mNumPushing;
        return;
    }
    if (inRequest.mCanExpire)
        inRequest.mCreationTime = ReadClock();

    Reach(Step::kPushing);
    const bool isPushed = mRing.TryPush(inRequest);
    if (isPushed)
        mDoorbell.Ring();
    --mNumPushing; // before any host code, which may tear the queue down

    // A request that found no place is answered here, on the producer's own thread.
    if (!isPushed) {
        TraceDropped(mRing.GetReadIndex());
        Answer(inRequest, kResult_PrefetchCancelled);
    }
}

void AudioPrefetchQueue::CancelAll()
{
    // Removes nothing: the worker answers the requests below the mark as cancelled when it reaches
    // them. The mark only ever rises. If it is 5, this call wants 10 and another thread sets 12
    // first, the exchange fails, `previous` becomes 12 and the loop ends.
    const PrefetchRing::Position end = mRing.GetWritePosition();
    PrefetchRing::Position previous = mCancelBefore;
    while (previous < end && !mCancelBefore.compare_exchange_weak(previous, end)) {}
}

void AudioPrefetchQueue::Reset()
{
    // Declared before the lock, so that it is destroyed after the unlock: letting go of the
    // requests may release the last references to host objects. Nobody is told of these requests.
    std::vector<PrefetchRequest> dropped;
    const std::lock_guard lock(mConsumerMutex);

    // Read first, so that a cancel which slips past the test below finds these requests gone already.
    const PrefetchRing::Position end = mRing.GetWritePosition();
    // While the worker has yet to pass the cancel mark, everything is left in the ring, because
    // the cancelled requests are still owed an answer. With the mark at 5, this holds until the
    // worker comes back for position 5.
    const bool isCancelPending = mDoneBefore < mCancelBefore;
    if (!isCancelPending)
        dropped = TakeRequestsBefore(end);
}

void AudioPrefetchQueue::TearDown()
{
    { // under the lock, so that the worker has popped its next request already or pops none
        const std::lock_guard lock(mConsumerMutex);
        // A second call returns at once and does not wait for the first to finish.
        if (mIsTornDown.exchange(true))
            return;
    }
    // Wakes a worker that sleeps at the doorbell, which would otherwise never see the flag and
    // never end. It has to follow the setting of the flag.
    mDoorbell.Ring();
    Reach(Step::kStopping);
    std::exchange(mWorkQueue, nullptr)->Stop();

    // A producer that found the queue running is a few steps from done; a later one finds it torn down.
    while (mNumPushing != 0) {
        Reach(Step::kWaitingForProducers);
        std::this_thread::yield();
    }
    std::vector<PrefetchRequest> dropped;
    const std::lock_guard lock(mConsumerMutex);
    // No producer is left halfway through a push by now, so this empties the ring.
    dropped = TakeRequestsBefore(mRing.GetWritePosition());
}

void AudioPrefetchQueue::ServeUntilTornDown()
{
    while (!mIsTornDown) {
        // Waits only once the ring has nothing to give, so one wake-up can serve many requests.
        if (!ServeNext())
            mDoorbell.Wait();
    }
}

bool AudioPrefetchQueue::ServeNext()
{
    Reach(Step::kServing);
    std::unique_lock lock(mConsumerMutex);
    // Tested again under the mutex that `TearDown` holds when it sets the flag, so no request is
    // popped after that.
    if (mIsTornDown)
        return false;
    const PrefetchRing::Position position = mRing.GetReadPosition();
    // The position of the request about to be popped, not the one after it, so the request counts
    // as unfinished until the next call. `Reset` reads this under the same mutex.
    mDoneBefore = position;
    const std::optional<PrefetchRequest> request = mRing.TryPop();
    // Released before any host code runs, since a source or notify that calls `Reset` needs this
    // mutex.
    lock.unlock();

    if (!request)
        return false;
    // The mark is read after the pop, so a cancel that arrives in between still counts. With the
    // mark at 8, position 7 is cancelled and position 8 is served.
    if (position < mCancelBefore || HasExpired(*request)) {
        Answer(*request, kResult_PrefetchCancelled);
    } else {
        ReadAhead(*request);
        // `ReadAhead` reports nothing back, so success means that the source was asked, not that
        // its data has arrived.
        Answer(*request, kResult_Success);
    }
    return true;
}

bool AudioPrefetchQueue::HasExpired(const PrefetchRequest& inRequest) const
{
    // Both times are cut to whole seconds, so a request expires after somewhat more than two
    // seconds to three: made at 10.9 and looked at by 13.0, it counts as 13 - 10 = 3 and has
    // expired.
    return inRequest.mCanExpire && ReadClock() - inRequest.mCreationTime >= kPrefetchExpirySeconds;
}

std::chrono::sys_seconds AudioPrefetchQueue::ReadClock() const
{
    return std::chrono::floor<std::chrono::seconds>(mClock());
}

std::vector<PrefetchRequest> AudioPrefetchQueue::TakeRequestsBefore(PrefetchRing::Position inEnd)
{
    std::vector<PrefetchRequest> requests;
    // The caller holds `mConsumerMutex` and passes a write position, so the read position cannot
    // be beyond `inEnd` and the difference is not negative.
    requests.reserve(inEnd - mRing.GetReadPosition());
    while (mRing.GetReadPosition() < inEnd) {
        // A pop can fail below `inEnd`, because a producer claims its position before its request
        // is ready to be read.
        if (std::optional<PrefetchRequest> request = mRing.TryPop())
            requests.push_back(std::move(*request));
        else
            std::this_thread::yield(); // its producer is a few instructions from done
    }
    return requests;
}

} // namespace Cx::AudioPrefetch
