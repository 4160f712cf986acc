/*
 * Runs queued requests one after another, in the order they were pushed, on a thread of its own.
 * `Start` creates the thread, `Push` appends to the waiting list, and `Run` takes requests from it
 * until the queue is stopped, which is final. `Stop` drops whatever still waits and joins the
 * thread, unless it is called from that very thread.
 */
#include <Brel/ThreadedWorkQueue.h>

#include <Brel/Impl.h>
#include <kelocore/Trace.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace Brel {

/// Requests are run and released only outside `mMutex`, so they may call back into the queue.
class ThreadedWorkQueue::PrivateImpl final
    : public Impl
    , public std::enable_shared_from_this<PrivateImpl> {
public:
    using Request = InterfaceRef<IThreadedQueueRequest>;

    ~PrivateImpl() override
    {
        // Only the thread itself can have stopped the queue without joining it, and it is about to end.
        if (mThread.joinable())
            mThread.detach();
    }

    bool Start(std::string inName, std::string inOwnerName)
    {
        const std::lock_guard lock(mMutex);
        // A second call while running succeeds but keeps the first names. If the thread cannot be
        // created the state stays `kNew`, so the call may be repeated; after `Stop` it fails.
        if (mState == State::kNew) {
            mName = std::move(inName);
            mOwnerName = std::move(inOwnerName);
            try {
                // The thread holds a share of this object, which therefore lives until `Run`
                // returns, even if the queue is destroyed by a request.
                mThread = std::thread(&PrivateImpl::Run, shared_from_this());
            } catch (const std::system_error&) {
                return false;
            }
            mThreadID = mThread.get_id();
            mState = State::kRunning;
        }
        return mState == State::kRunning;
    }

    bool Push(Request&& ioRequest)
    {
        const std::lock_guard lock(mMutex);
        if (mState != State::kRunning)
            return false;
        if (mSpareNodes.empty())
            mSpareNodes.emplace_back();
        // Moves the node itself, without allocating.
        mWaiting.splice(mWaiting.end(), mSpareNodes, mSpareNodes.begin());
        mWaiting.back() = std::move(ioRequest);
        mChanged.notify_one();
        return true;
    }

    // A request already being processed runs on; a pause only holds back the next one, and `Push`
    // still accepts more.
    void SetPaused(bool inPaused)
    {
        const std::lock_guard lock(mMutex);
        mPaused = inPaused;
        mChanged.notify_one();
    }

    void Stop()
    {
        // Declared outside the locked block, so that the requests are released after `mMutex`, on
        // the early return too.
        std::list<Request> abandoned;
        {
            const std::lock_guard lock(mMutex);
            mState = State::kStopped;
            abandoned.swap(mWaiting);
            mChanged.notify_one();
            // A thread cannot join itself. It leaves its loop once the current request returns.
            if (mThreadID == std::this_thread::get_id())
                return;
        }
        const std::lock_guard lock(mJoinMutex);
        if (mThread.joinable())
            mThread.join();
    }

private:
    enum class State { kNew, kRunning, kStopped };

    void Run()
    {
        while (const Request request = WaitForRequest())
            kelocore::debug::CallAndTraceException(mName, mOwnerName, [&] { request->Process(); });
    }

    /// Empty once the queue is stopped.
    Request WaitForRequest()
    {
        std::unique_lock lock(mMutex);
        // Stopping beats a pause, so a paused queue can still be shut down.
        mChanged.wait(lock, [&] { return mState == State::kStopped || (!mPaused && !mWaiting.empty()); });
        if (mState == State::kStopped)
            return nullptr;
        mSpareNodes.splice(mSpareNodes.begin(), mWaiting, mWaiting.begin());
        // The reference is moved out while the lock is held, before `Push` can take the node
        // again.
        return std::move(mSpareNodes.front());
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    State mState = State::kNew;
    bool mPaused = false;
    std::list<Request> mWaiting;
    std::list<Request> mSpareNodes; ///< Empty references, kept so that queueing need not allocate.
    std::thread::id mThreadID;

    std::mutex mJoinMutex; ///< Several threads may stop the queue at once; all of them must wait.
    std::thread mThread;

    std::string mName;
    std::string mOwnerName;
};

ThreadedWorkQueue::ThreadedWorkQueue()
    : mImpl(std::make_shared<PrivateImpl>())
{
}

ThreadedWorkQueue::~ThreadedWorkQueue()
{
    Stop();
}

bool ThreadedWorkQueue::Initialize(int, int, const ConstString& inName, const ConstString& inOwnerName)
{
    return mImpl->Start(MakeStdString(inName.GetText()), MakeStdString(inOwnerName.GetText()));
}

// Refuses an empty reference, which `Run` would take as the sign to end.
bool ThreadedWorkQueue::QueueRequest(InterfaceRef<IThreadedQueueRequest> inRequest)
{
    return inRequest && mImpl->Push(std::move(inRequest));
}

void ThreadedWorkQueue::Pause()
{
    mImpl->SetPaused(true);
}

void ThreadedWorkQueue::Resume()
{
    mImpl->SetPaused(false);
}

void ThreadedWorkQueue::Stop()
{
    mImpl->Stop();
}

} // namespace Brel
