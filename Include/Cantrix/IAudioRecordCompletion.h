#pragma once

#include <Cantrix/Types.h>

#include <cstdint>

namespace Cx {

/// The end of a recording. Groups and clip tracks only pass it on, to the host's own items that answer this.
class IAudioRecordCompletion : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"96b65707-8981-4cf1-b245-25e82acb16c5"};

    virtual void NotifyRecordComplete(std::uint64_t inValue) = 0;
};

} // namespace Cx
