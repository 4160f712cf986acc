#pragma once

#include <cstdint>

namespace kelomediatypes {

/// A quality level, named after the resampler that it selects.
enum RenderQuality : std::int32_t {
    kRenderQuality_Linear = 1,
    kRenderQuality_CubicLow = 2,
    kRenderQuality_CubicHigh = 3,
    kRenderQuality_SincLow = 4,
    kRenderQuality_SincHigh = 5,
};

} // namespace kelomediatypes
