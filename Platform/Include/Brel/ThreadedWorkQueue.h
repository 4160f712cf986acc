#pragma once

#include <Brel/ConstString.h>
#include <Brel/IThreadedQueueRequest.h>
#include <Brel/Implements.h>
#include <kelocore/Export.h>

#include <memory>

namespace Brel {

/// One thread that runs requests one at a time, in the order in which they were queued.
///
/// Every operation may be called on any thread, the queue's own included, and only `Stop` ever waits for a
/// running request. An exception from a request is traced under the queue's name, and the queue goes on.
class CANTRIX_API ThreadedWorkQueue final : public Implements<ThreadedWorkQueue, BrelUnknown> {
public:
    static constexpr InterfaceID kInterfaceID{"c1f0b6a2-3d5e-4c87-9a14-6be2d7058f39"};

    ThreadedWorkQueue();

    /// Stops the queue.
    ~ThreadedWorkQueue() override;

    /// Starts the thread and tells whether it runs. A queue that was stopped does not start again.
    /// The priority and the flags are hints, which standard threads have no way to take.
    bool Initialize(int inPriority, int inFlags, const ConstString& inName, const ConstString& inOwnerName);

    /// Holds the request until it has run. False, and nothing happens, if it is empty or the thread does
    /// not run. Takes a brief lock, and allocates only when more requests wait than ever did before.
    bool QueueRequest(InterfaceRef<IThreadedQueueRequest> inRequest);

    /// No further request begins until `Resume`. Pauses do not nest.
    void Pause();
    void Resume();

    /// Ends the thread, paused or not, and releases the waiting requests without running them. Returns once
    /// the running request has finished, unless that request is the caller.
    void Stop();

private:
    class PrivateImpl;

    /// Shared with the thread, because a request may release the last reference to its own queue.
    std::shared_ptr<PrivateImpl> mImpl;
};

} // namespace Brel
