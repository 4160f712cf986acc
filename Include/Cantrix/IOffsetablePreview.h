#pragma once

#include <Cantrix/Types.h>

namespace Cx {

/// Answered by source and stream renderers, whose audio can be moved in time between pulls.
class IOffsetablePreview : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"f909fe69-7e6a-40c3-a91e-60305b734377"};

    /// Makes the audio play later by `inDelta`.
    virtual void AddOffset(const TickTime& inDelta) = 0;
};

} // namespace Cx
