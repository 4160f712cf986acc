#include "SampleBuffers/SampleLoops.h"

namespace Cx::SampleLoops {

void Scale(const float* inSamples, float inGain, float* outSamples, std::size_t inFrames)
{
    for (std::size_t i = 0; i < inFrames; ++i)
        outSamples[i] = inSamples[i] * inGain;
}

void Add(const float* inSamples, float* ioSamples, std::size_t inFrames)
{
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
