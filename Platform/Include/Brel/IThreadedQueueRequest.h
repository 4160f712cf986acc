#pragma once

#include <Brel/BrelUnknown.h>

namespace Brel {

/// A piece of work for a `ThreadedWorkQueue`.
class IThreadedQueueRequest : public BrelUnknown {
public:
    static constexpr InterfaceID kInterfaceID{"793307d6-fe55-4055-b134-3aafb14d0a74"};

    /// Called on the queue's thread, once for each time that the request was queued. May throw.
    virtual void Process() = 0;
};

} // namespace Brel
