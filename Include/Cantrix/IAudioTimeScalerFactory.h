#pragma once

#include <Cantrix/IAudioTimeScaler.h>

#include <kelomediatypes/RenderQuality.h>

namespace Cx {

/// Where the engine gets its time scalers. A host implements it to bring an algorithm of its own, and
/// installs it with `SetAudioTimeScalerFactory`.
class IAudioTimeScalerFactory : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"1d00e235-8788-4282-89e3-79ab9c2ae90e"};

    /// A new scaler, on which the caller runs `Init`. Called on any thread that builds a graph.
    virtual InterfaceRef<IAudioTimeScaler> CreateAudioTimeScaler(kelomediatypes::RenderQuality inQuality) = 0;
};

} // namespace Cx
