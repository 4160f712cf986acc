#pragma once

#include <Cantrix/Types.h>

namespace Cx {

/// The two curves of a crossfade.
class IAudioTransition : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"58c1f7a0-b32e-4e94-9d68-2a47c0e5b9f3"};

    /// The linear gains at a progress from 0 to 1, or beyond if the transition is pulled outside its
    /// duration. Called during a pull, for both ends of each block; the engine draws straight lines between
    /// them.
    virtual void GetGains(float inProgress, float* outOutgoingGain, float* outIncomingGain) = 0;
};

} // namespace Cx
