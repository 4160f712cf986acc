#include "SampleBuffers/SampleLoops.h"

// The loops that a mix spends its time in are also compiled for wider vectors, and the loader picks the form
// that the processor can run. All forms give the same bits. ThreadSanitizer cannot bear the loader's part.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define WIDE_VECTORS [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define WIDE_VECTORS
#endif

namespace Cx::SampleLoops {
namespace {

// Local, because the compiler would export them otherwise, whatever their visibility.

WIDE_VECTORS void CopyWide(const float* inSamples, float* outSamples, std::size_t inFrames)
{
#pragma GCC unroll 4
    for (std::size_t i = 0; i < inFrames; ++i)
        outSamples[i] = inSamples[i];
}

WIDE_VECTORS void ScaleWide(const float* inSamples, float inGain, float* outSamples, std::size_t inFrames)
{
#pragma GCC unroll 4
    for (std::size_t i = 0; i < inFrames; ++i)
        outSamples[i] = inSamples[i] * inGain;
}

WIDE_VECTORS void AddWide(const float* inSamples, float* ioSamples, std::size_t inFrames)
{
#pragma GCC unroll 4
    for (std::size_t i = 0; i < inFrames; ++i)
        ioSamples[i] += inSamples[i];
}

} // namespace

void Copy(const float* inSamples, float* outSamples, std::size_t inFrames)
{
    CopyWide(inSamples, outSamples, inFrames);
}

void Scale(const float* inSamples, float inGain, float* outSamples, std::size_t inFrames)
{
    ScaleWide(inSamples, inGain, outSamples, inFrames);
}

void Add(const float* inSamples, float* ioSamples, std::size_t inFrames)
{
    AddWide(inSamples, ioSamples, inFrames);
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
