/*
 * Converts between the buffer's floats and a host's 8-bit or 16-bit samples, planar or
 * interleaved, and turns 32-bit integers into floats in place. The assignments go through `Fill`
 * and the casts through `Quantise`; in both, the type of the host's pointer picks the `GetLane`
 * overload, and `Format` converts each sample. The host's arrays must cover the buffer's channels
 * and frames, as no length is passed.
 */
#include <Cantrix/AudioBuffer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Cx {
namespace {

constexpr float kInt8SampleScale = 1.0f / 128;
constexpr float kInt16SampleScale = 1.0f / 32768;
// A double holds each 32-bit sample exactly, so rounding happens once, in the cast to float.
constexpr double kInt32SampleScale = 1.0 / 2147483648.0;

/// The signed format that a host's `char` or `short` stands for.
template <class Stored>
struct Format {
    using Integer = std::make_signed_t<Stored>;
    static constexpr float kScale = sizeof(Stored) == 1 ? kInt8SampleScale : kInt16SampleScale;

    // Plain `char` may be unsigned, so the sign is restored first: the byte 0xFF means -1 and
    // gives -0.0078125.
    static float ToFloat(Stored inSample) { return static_cast<Integer>(inSample) * kScale; }

    static Stored FromFloat(float inSample)
    {
        // Clamping would let NaN through, and converting it to an integer is undefined.
        if (std::isnan(inSample))
            return 0;
        const double scaled = std::clamp(inSample, -1.0f, 1.0f) / kScale;
        // The cast cuts off the fraction, so adding a half away from zero rounds to the nearest:
        // -38.4 becomes -38.9 and then -38.
        const auto rounded = static_cast<int>(scaled + std::copysign(0.5, scaled));
        // For 8 bits, 1.0 scales to 128 and must be held to 127, while -1.0 gives -128, which
        // fits.
        return static_cast<Stored>(std::min<int>(rounded, std::numeric_limits<Integer>::max()));
    }
};

/// One channel of a host's samples: its first one, and the distance from each to the next.
template <class Stored>
struct Lane {
    Stored* mFirst;
    std::size_t mStride;

    Stored& operator[](std::size_t inFrame) const { return mFirst[inFrame * mStride]; }
};

template <class Stored>
Lane<Stored> GetLane(Stored** inPlanar, unsigned inChannel, unsigned)
{
    return {inPlanar[inChannel], 1};
}

template <class Stored>
Lane<Stored> GetLane(Stored* inInterleaved, unsigned inChannel, unsigned inNumChannels)
{
    // In stereo, channel 1 starts at index 1 with a stride of 2, so its frame 3 is at index 7.
    return {inInterleaved + inChannel, inNumChannels};
}

template <class Stored, class Samples>
AudioBuffer& Fill(AudioBuffer& outBuffer, Samples inSamples)
{
    for (unsigned channel = 0; channel < outBuffer.GetNumChannels(); ++channel) {
        const auto lane = GetLane(inSamples, channel, outBuffer.GetNumChannels());
        for (unsigned frame = 0; frame < outBuffer.GetBufferSize(); ++frame)
            outBuffer[channel][frame] = Format<Stored>::ToFloat(lane[frame]);
    }
    return outBuffer;
}

template <class Stored, class Samples>
void Quantise(const AudioBuffer& inBuffer, Samples outSamples)
{
    for (unsigned channel = 0; channel < inBuffer.GetNumChannels(); ++channel) {
        const auto lane = GetLane(outSamples, channel, inBuffer.GetNumChannels());
        for (unsigned frame = 0; frame < inBuffer.GetBufferSize(); ++frame)
            lane[frame] = Format<Stored>::FromFloat(inBuffer[channel][frame]);
    }
}

} // namespace

AudioBuffer& AudioBuffer::operator=(const char** inPlanar)
{
    return Fill<char>(*this, inPlanar);
}

AudioBuffer& AudioBuffer::operator=(const short** inPlanar)
{
    return Fill<short>(*this, inPlanar);
}

AudioBuffer& AudioBuffer::operator=(const char* inInterleaved)
{
    return Fill<char>(*this, inInterleaved);
}

AudioBuffer& AudioBuffer::operator=(const short* inInterleaved)
{
    return Fill<short>(*this, inInterleaved);
}

void AudioBuffer::Cast(char** outPlanar) const
{
    Quantise<char>(*this, outPlanar);
}

void AudioBuffer::Cast(short** outPlanar) const
{
    Quantise<short>(*this, outPlanar);
}

void AudioBuffer::Cast(char* outInterleaved) const
{
    Quantise<char>(*this, outInterleaved);
}

void AudioBuffer::Cast(short* outInterleaved) const
{
    Quantise<short>(*this, outInterleaved);
}

void ConvertInt32ToFloat32InPlace(std::int32_t* ioSamples, std::uint64_t inCount)
{
    for (std::uint64_t i = 0; i < inCount; ++i) {
        const auto sample = static_cast<float>(ioSamples[i] * kInt32SampleScale);
        // Each float takes the place of the integer just read, which has the same size. Copying
        // the bytes avoids writing a float through an integer pointer.
        std::memcpy(&ioSamples[i], &sample, sizeof sample);
    }
}

} // namespace Cx
