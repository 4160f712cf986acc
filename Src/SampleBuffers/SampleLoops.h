#pragma once

#include <algorithm>
#include <cstddef>

/// The loops over the samples of one channel. They are plain, so that the compiler vectorises them, they
/// touch exactly the frames given, and they need no alignment.
namespace Cx::SampleLoops {

/// For the buffers that every block passes through, in bytes: a vector never straddles two cache lines.
inline constexpr int kCacheLineAlignment = 64;

inline void Clear(float* outSamples, std::size_t inFrames)
{
    std::fill_n(outSamples, inFrames, 0.0f);
}

void Copy(const float* inSamples, float* outSamples, std::size_t inFrames);

/// out = in * gain; the two may be the same.
void Scale(const float* inSamples, float inGain, float* outSamples, std::size_t inFrames);

/// io += in
void Add(const float* inSamples, float* ioSamples, std::size_t inFrames);

/// A gain that starts at `mStart`, and to which `mStep` is added after every frame.
struct Ramp {
    float mStart;
    float mStep;
};

/// out = in * gain; the two may be the same.
void Scale(const float* inSamples, Ramp inGain, float* outSamples, std::size_t inFrames);

/// io += in * gain
void Add(const float* inSamples, Ramp inGain, float* ioSamples, std::size_t inFrames);

} // namespace Cx::SampleLoops
