#pragma once

#include <Cantrix/Types.h>

#include <cstdint>

namespace Cx {

/// A gate at which the host waits until its waveform generator opens it. The library only passes it on.
/// May be used on any threads at once.
class IAudioWaveformWaitableGateHolder : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"a52d42fa-8adf-4388-9c1a-839c9ea2ccad"};

    /// `kResult_Success` if the gate is open or opens in time, otherwise `kResult_TimedOut`, which `Failed`
    /// does not count as a failure. A negative time-out never runs out.
    virtual Result Wait(std::int32_t inMilliseconds) = 0;

    /// The gate stays open until `Close`.
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace Cx
