#pragma once

#include <Cantrix/Types.h>

namespace Cx {

/// How far a stream can be read while it is still being recorded or decoded. Asked before every read, on the
/// thread that pulls.
class IAudioSourceAvailability : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"5d6f9223-9699-474b-ae37-ebd93d8b3117"};

    /// Whether the whole stream can be read. The engine always passes true.
    virtual bool IsComplete(bool inOption) = 0;

    /// A block that starts at or after this time of the source is silent. One that only ends after it is
    /// read.
    virtual TickTime GetAvailableEnd() = 0;
};

} // namespace Cx
