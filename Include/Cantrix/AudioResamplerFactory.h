#pragma once

#include <Cantrix/IAudioResampler.h>
#include <Cantrix/IAudioResamplerSpecialized.h>
#include <kelomediatypes/RenderQuality.h>

/// These may be called on any thread.
namespace Cx::AudioResamplerFactory {

/// A linear, cubic or sinc resampler that still needs its `Init`; empty for an unknown quality. The low and
/// the high quality of a kind give the same resampler: it is `Init` that chooses the longer sinc filter.
CANTRIX_API InterfaceRef<IAudioResampler> CreateAudioResampler(kelomediatypes::RenderQuality inQuality);

/// An up-sampler at position 0, if the rates are exactly as 1 to 2 or as 2 to 3; else empty. More than 32
/// channels are a contract report, whatever the rates; if it returns, the up-sampler works on the first 32.
CANTRIX_API InterfaceRef<IAudioResamplerSpecialized> CreateSpecializedResampler(
    const FrameRate& inInputRate, const FrameRate& inOutputRate, unsigned inNumChannels);

/// Whether `CreateSpecializedResampler` serves these rates.
CANTRIX_API bool IsSpecializedResamplerAvailable(const FrameRate& inInputRate, const FrameRate& inOutputRate);

} // namespace Cx::AudioResamplerFactory
