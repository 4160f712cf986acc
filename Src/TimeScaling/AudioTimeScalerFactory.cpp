/*
 * Makes time scalers and holds the one factory that the getter hands out, which is empty until one
 * is set.
 */
#include <Cantrix/AudioTimeScalerFactory.h>

#include "TimeScaling/AudioTimeScaler.h"

#include <new>
#include <utility>

namespace Cx {
namespace {

constinit InterfaceRef<IAudioTimeScalerFactory> sFactory;

} // namespace

InterfaceRef<IAudioTimeScaler> AudioTimeScalerFactory::CreateAudioTimeScaler(kelomediatypes::RenderQuality)
{
    // If there is no memory, the caller gets an empty reference and not an exception.
    return InterfaceRef<IAudioTimeScaler>(new (std::nothrow) AudioTimeScaler);
}

InterfaceRef<IAudioTimeScalerFactory> GetAudioTimeScalerFactory()
{
    return sFactory;
}

void SetAudioTimeScalerFactory(InterfaceRef<IAudioTimeScalerFactory> inFactory)
{
    sFactory = std::move(inFactory);
}

} // namespace Cx
