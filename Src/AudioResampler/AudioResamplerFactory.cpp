/*
 * Picks a resampler class, either by the wanted render quality or by the ratio of two frame rates,
 * and returns null where none fits, so callers have to test the result.
 */
#include <Cantrix/AudioResamplerFactory.h>

#include "AudioResampler/AudioResamplerCubic.h"
#include "AudioResampler/AudioResamplerLinear.h"
#include "AudioResampler/AudioResamplerSinc.h"
#include "AudioResampler/FixedRatioUpsampler.h"

namespace Cx::AudioResamplerFactory {

InterfaceRef<IAudioResampler> CreateAudioResampler(kelomediatypes::RenderQuality inQuality)
{
    switch (inQuality) {
    case kelomediatypes::kRenderQuality_Linear: return Brel::MakeRef<AudioResamplerLinear>();
    case kelomediatypes::kRenderQuality_CubicLow:
    case kelomediatypes::kRenderQuality_CubicHigh: return Brel::MakeRef<AudioResamplerCubic>();
    // Both give the same class, whose Init takes low or high quality as a flag.
    case kelomediatypes::kRenderQuality_SincLow:
    case kelomediatypes::kRenderQuality_SincHigh: return Brel::MakeRef<AudioResamplerSinc>();
    }
    return nullptr;
}

InterfaceRef<IAudioResamplerSpecialized> CreateSpecializedResampler(
    const FrameRate& inInputRate, const FrameRate& inOutputRate, unsigned inNumChannels)
{
    const unsigned channels = Resampling::CheckChannelCount(inNumChannels);
    const double ratio = Resampling::GetRatio(inInputRate, inOutputRate);
    // The comparison is exact, so a ratio only slightly off gets no specialized resampler.
    if (ratio == AudioResampler1to2Specialized::kRatio)
        return Brel::MakeRef<AudioResampler1to2Specialized>(channels);
    if (ratio == AudioResampler2to3Specialized::kRatio)
        return Brel::MakeRef<AudioResampler2to3Specialized>(channels);
    return nullptr;
}

// Tests the same ratios as CreateSpecializedResampler and must be kept in step with it, so that
// true here means a resampler there.
bool IsSpecializedResamplerAvailable(const FrameRate& inInputRate, const FrameRate& inOutputRate)
{
    const double ratio = Resampling::GetRatio(inInputRate, inOutputRate);
    return ratio == AudioResampler1to2Specialized::kRatio || ratio == AudioResampler2to3Specialized::kRatio;
}

} // namespace Cx::AudioResamplerFactory
