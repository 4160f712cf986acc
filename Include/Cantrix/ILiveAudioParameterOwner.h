#pragma once

#include <Cantrix/Host/IRenderableAudioComponentParam.h>

#include <map>

namespace Cx {

/// Each live parameter, with the live flag of the processor or panner that was first found to own it.
using LiveAudioParameterMap = std::map<InterfaceRef<IRenderableAudioComponentParam>, bool>;

/// Answered by what has parameters, and by groups, tracks, realtime items and transitions, which ask what
/// they hold. They do not ask an item's source, a mix track's input or a send's panner.
class ILiveAudioParameterOwner : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"4c970a09-fc24-430e-8880-20dc71499eec"};

    /// Adds the parameters that say `IsLive`. Allocates.
    virtual void CollectLiveParameters(LiveAudioParameterMap& ioParameters) = 0;
};

} // namespace Cx
