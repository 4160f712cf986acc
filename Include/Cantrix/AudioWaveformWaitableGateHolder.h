#pragma once

#include <Brel/Implements.h>
#include <Cantrix/IAudioWaveformWaitableGateHolder.h>
#include <kelocore/Gate.h>

namespace Cx {

/// A `kelocore::threads::Gate` that lives as long as either side holds it.
class CANTRIX_API AudioWaveformWaitableGateHolder final
    : public Brel::Implements<AudioWaveformWaitableGateHolder, IAudioWaveformWaitableGateHolder> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"f8b4454d-4704-4d9d-9e2b-1b7643a5e9df"};

    /// A new gate, closed.
    static InterfaceRef<IAudioWaveformWaitableGateHolder> CreateWaitableGateHolder();

    Result Wait(std::int32_t inMilliseconds) override;
    void Open() override;
    void Close() override;

private:
    kelocore::threads::Gate mGate;
};

} // namespace Cx
