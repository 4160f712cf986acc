/*
 * Makes sounds as functions of channel and frame, writes them into buffers and checks buffers
 * against them. The signals made here keep no state, so a stream read in any pieces gives the same
 * samples and Holds can compare without a tolerance. FitSine is for output that is a sine of
 * unknown level and phase, which it measures instead of comparing samples.
 */
#include "Support/Signals.h"

#include <cmath>
#include <numbers>

namespace Cx::Testing {

Signal Constant(float inValue)
{
    return [=](unsigned, std::int64_t) { return inValue; };
}

Signal Sine(double inHertz, double inAmplitude, double inFramesPerSecond)
{
    const double step = 2 * std::numbers::pi * inHertz / inFramesPerSecond;
    return [=](unsigned, std::int64_t inFrame) {
        return static_cast<float>(inAmplitude * std::sin(step * static_cast<double>(inFrame)));
    };
}

Signal Noise(std::uint64_t inSeed)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        // Seeds are 64 apart, so channels below 64 never share a start: seed 0 with channel 63
        // gives 64, and seed 1 with channel 0 gives 65. The 1 keeps the very first state from
        // being 0, which the rounds below would leave at 0.
        std::uint64_t bits = (inSeed * 64 + inChannel + 1) * 0x9E3779B97F4A7C15u + inFrame;
        for (int round = 0; round < 3; ++round)
            bits = (bits ^ bits >> 31) * 0xD1342543DE82EF95u;
        // The top 24 bits fit a float exactly. They run from 0 to 2^24 - 1, so the result is at
        // least -1 and stays below 1; 2^23 gives 0.
        return static_cast<float>(bits >> 40) / (1 << 23) - 1.0f;
    };
}

void Fill(AudioBuffer& outBuffer, const Signal& inSignal, std::int64_t inFirstFrame)
{
    for (unsigned channel = 0; channel < outBuffer.GetNumChannels(); ++channel) {
        for (unsigned frame = 0; frame < outBuffer.GetBufferSize(); ++frame)
            outBuffer[channel][frame] = inSignal(channel, inFirstFrame + frame);
    }
    // Samples were written through the raw pointers, and a flag left on a channel that now sounds
    // would make Holds fail.
    outBuffer.NoLongerZero();
}

AudioBuffer MakeBuffer(unsigned inNumChannels, unsigned inFrames, const Signal& inSignal)
{
    AudioBuffer buffer;
    buffer.Init(inNumChannels, inFrames);
    Fill(buffer, inSignal);
    return buffer;
}

std::vector<float> SamplesOf(const AudioBuffer& inBuffer, unsigned inChannel)
{
    return {inBuffer[inChannel], inBuffer[inChannel] + inBuffer.GetBufferSize()};
}

std::uint32_t FlagsOf(const AudioBuffer& inBuffer)
{
    std::uint32_t flags = 0;
    for (unsigned channel = 0; channel < inBuffer.GetNumChannels(); ++channel)
        flags |= std::uint32_t{inBuffer.IsChannelZero(channel)} << channel;
    return flags;
}

testing::AssertionResult Holds(const AudioBuffer& inBuffer, const Signal& inSignal, float inTolerance)
{
    for (unsigned channel = 0; channel < inBuffer.GetNumChannels(); ++channel) {
        const bool flagged = inBuffer.IsChannelZero(channel);
        for (unsigned frame = 0; frame < inBuffer.GetBufferSize(); ++frame) {
            const float actual = inBuffer[channel][frame];
            const float expected = inSignal(channel, frame);
            // The negated comparison also catches NaN, for which `<=` is false, so a poisoned
            // sample fails at any tolerance.
            if (!(std::abs(actual - expected) <= inTolerance) || (flagged && actual != 0.0f)) {
                return testing::AssertionFailure()
                    << (flagged ? "flagged channel " : "channel ") << channel << " holds " << actual
                    << " at frame " << frame << ", where the signal is " << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

SineFit FitSine(std::span<const float> inSamples, double inHertz, double inFramesPerSecond)
{
    // Least squares for a sin + b cos.
    const double step = 2 * std::numbers::pi * inHertz / inFramesPerSecond;
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    for (std::size_t i = 0; i < inSamples.size(); ++i) {
        const double s = std::sin(step * i);
        const double c = std::cos(step * i);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += inSamples[i] * s;
        xc += inSamples[i] * c;
    }
    // This is 0 when the sine and cosine sums cannot be told apart, as at 0 Hz or with a single
    // sample, and the fit is then no number.
    const double determinant = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / determinant;
    const double b = (xc * ss - xs * sc) / determinant;

    double rest = 0;
    for (std::size_t i = 0; i < inSamples.size(); ++i)
        rest += std::pow(inSamples[i] - a * std::sin(step * i) - b * std::cos(step * i), 2);
    // a sin + b cos is one sine of amplitude hypot(a, b) and phase atan2(b, a): a = 0 and b = 0.5
    // give 0.5 at a quarter turn. For a least-squares fit, a * xs + b * xc is the energy of that
    // sine.
    return {std::hypot(a, b), std::atan2(b, a), 10 * std::log10((a * xs + b * xc) / rest)};
}

} // namespace Cx::Testing
