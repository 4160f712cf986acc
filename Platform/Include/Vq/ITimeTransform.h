#pragma once

#include <Brel/BrelUnknown.h>
#include <kelomediatypes/TickTime.h>

namespace Vq {

/// The host's mapping from a clip's own time to the time of its automation.
class ITimeTransform : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"b1e4c7a2-63d9-4f08-9a35-7c20d8e1f546"};

    /// Called once for each block, on the thread that pulls. The engine always passes options of 0.
    virtual kelomediatypes::TickTime TransformTime(const kelomediatypes::TickTime& inTime, int inOptions) = 0;
};

} // namespace Vq
