#include "SampleBuffers/SampleLoops.h"

// The two loops that a mix spends its time in are also compiled for wider vectors, and the loader picks the
// form that the processor can run. All forms give the same bits. ThreadSanitizer cannot bear the loader's
// part.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && !defined(__clang__)                    \
    && !defined(__SANITIZE_THREAD__)
#define CANTRIX_WIDE_VECTORS [[gnu::target_clones("avx2", "default")]]
#else
#define CANTRIX_WIDE_VECTORS
#endif

namespace Cx::SampleLoops {

CANTRIX_WIDE_VECTORS void Scale(const float* inSamples, float inGain, float* outSamples, std::size_t inFrames)
{
#pragma GCC unroll 4
    for (std::size_t i = 0; i < inFrames; ++i)
        outSamples[i] = inSamples[i] * inGain;
}

CANTRIX_WIDE_VECTORS void Add(const float* inSamples, float* ioSamples, std::size_t inFrames)
{
#pragma GCC unroll 4
    for (std::size_t i = 0; i < inFrames; ++i)
        ioSamples[i] += inSamples[i];
}

void Scale(const float* inSamples, Ramp inGain, float* outSamples, std::size_t inFrames)
{
    float gain = inGain.mStart;
    for (std::size_t i = 0; i < inFrames; ++i, gain += inGain.mStep)
        outSamples[i] = inSamples[i] * gain;
}

void Add(const float* inSamples, Ramp inGain, float* ioSamples, std::size_t inFrames)
{
    float gain = inGain.mStart;
    for (std::size_t i = 0; i < inFrames; ++i, gain += inGain.mStep)
        ioSamples[i] += inSamples[i] * gain;
}

} // namespace Cx::SampleLoops
