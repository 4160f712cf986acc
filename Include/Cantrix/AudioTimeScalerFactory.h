#pragma once

#include <Cantrix/IAudioTimeScalerFactory.h>

#include <Brel/Implements.h>

namespace Cx {

/// The factory of the library's phase vocoder. It keeps no state, so any thread may use it.
class CANTRIX_API AudioTimeScalerFactory final
    : public Brel::Implements<AudioTimeScalerFactory, IAudioTimeScalerFactory> {
public:
    /// Every quality gives the same scaler. Empty if there is no memory.
    InterfaceRef<IAudioTimeScaler> CreateAudioTimeScaler(kelomediatypes::RenderQuality inQuality) override;
};

/// The process-wide factory, which a time-altered item asks when it is built. `Initialize` installs an
/// `AudioTimeScalerFactory`; before that, and after `Shutdown`, the reference is empty.
CANTRIX_API InterfaceRef<IAudioTimeScalerFactory> GetAudioTimeScalerFactory();

/// Replaces the process-wide factory; an empty reference uninstalls it. Scalers that exist go on working.
/// There is no lock: call it after `Initialize`, and while no other thread builds a graph.
CANTRIX_API void SetAudioTimeScalerFactory(InterfaceRef<IAudioTimeScalerFactory> inFactory);

} // namespace Cx
