#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace Cx::Testing {

inline constexpr FrameRate kRate = kelomediatypes::kFrameRate_Audio48000;
inline constexpr float kPoison = std::numeric_limits<float>::quiet_NaN();

constexpr TickTime Frames(std::int64_t inFrames)
{
    return TickTime::FromFrames(inFrames, kRate);
}

/// A sound as mathematics: the sample of a channel at a frame.
using Signal = std::function<float(unsigned inChannel, std::int64_t inFrame)>;

/// A sample that tells where it came from: 1 for frame 0 of channel 0, 100005 for frame 4 of channel 1.
constexpr float Position(unsigned inChannel, std::int64_t inFrame)
{
    return static_cast<float>(inChannel * 100'000 + inFrame + 1);
}

Signal Constant(float inValue);
inline const Signal kSilence = Constant(0.0f);

/// The same sine in every channel.
Signal Sine(double inHertz, double inAmplitude = 0.5, double inFramesPerSecond = 48000.0);

/// White noise from -1 to 1 that depends only on the seed, the channel and the frame.
Signal Noise(std::uint64_t inSeed);

/// Writes the signal from `inFirstFrame` on over the buffer's use size, and clears the flags.
void Fill(AudioBuffer& outBuffer, const Signal& inSignal, std::int64_t inFirstFrame = 0);

/// A buffer of a signal; by default of NaN, which shows whatever is left unwritten.
AudioBuffer MakeBuffer(unsigned inNumChannels, unsigned inFrames, const Signal& inSignal = Constant(kPoison));

std::vector<float> SamplesOf(const AudioBuffer& inBuffer, unsigned inChannel = 0);

/// The silence flags of the buffer's own channels, bit n for channel n.
std::uint32_t FlagsOf(const AudioBuffer& inBuffer);

/// Whether the buffer holds the signal from its frame 0 on, and only zeros in the channels it flags.
testing::AssertionResult Holds(const AudioBuffer& inBuffer, const Signal& inSignal, float inTolerance = 0.0f);

/// The sine of a known frequency that is nearest to some samples.
struct SineFit {
    double mAmplitude;
    double mPhase;         ///< in radians, at the first sample
    double mSignalToNoise; ///< in decibels: the sine against all that is left over
};
SineFit FitSine(std::span<const float> inSamples, double inHertz, double inFramesPerSecond = 48000.0);

} // namespace Cx::Testing
