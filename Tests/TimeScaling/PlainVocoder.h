/*
 * Stretches a signal in time, and can shift its pitch too, by cutting it into overlapping windowed
 * frames, moving each frame's phases on in the frequency domain and adding the frames back at
 * another spacing. The constructor turns the settings into hops, a period and two windows; Render
 * runs them over the signal and levels the result against the input. Phases and gain stay in the
 * object after Render, so a second call carries on from them.
 */
#pragma once

#include "Support/Signals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace Cx::Testing {

struct ScalerSettings {
    double mRatio;
    double mFrequencyScale = 1.0;
    unsigned mFftSize = 2048;
    // Each step halves the window: with an FFT of 2048, mode 0 spans 8191 samples, mode 1 spans
    // 4095 and mode 2 spans 2047.
    unsigned mWindowMode = 1;
    FrameRate mRate = kRate;
};

/// The time scaler's mathematics at its plainest, to hold the fast form against: one channel, sample by
/// sample, in double, with the standard library's trigonometry, and with no rings and no blocks.
class PlainVocoder {
public:
    explicit PlainVocoder(const ScalerSettings& inSettings)
        : mFft(inSettings.mFftSize)
        , mHalf((4 * mFft >> inSettings.mWindowMode) / 2 - 1)
        , mRate(GetFramesPerSecond(inSettings.mRate))
    {
        const float stretch = float(inSettings.mRatio) * float(inSettings.mFrequencyScale);
        // The larger hop stays near a quarter of mHalf + 1, so stretching does not thin the
        // overlap: with mHalf 2047, a stretch of 1 gives hops of 512 and 512, a stretch of 2 gives
        // 256 and 512.
        mAnalysisHop = std::lround((mHalf + 1) / (4.0 * std::max(stretch, 1.0f)));
        mSynthesisHop = std::lround(mAnalysisHop * stretch);
        // Pitch shifts by changing the grain's length: a scale of 1.5 turns 2048 into 1365, then
        // 1366 to be even. mScale comes from that rounded period, about 1.4993, to match the
        // grains really made.
        mPeriod = std::lround(mFft / inSettings.mFrequencyScale);
        mPeriod += mPeriod % 2;
        mScale = float(mFft) / mPeriod;
        mAdvance = int(mSynthesisHop / mScale);

        double sum = 0;
        for (int k = -mHalf; k <= mHalf; ++k) {
            const double hann = std::pow(std::cos(k * kPi / (2 * mHalf)), 2);
            // A window wider than the FFT is folded onto itself, so its sinc is zero at multiples
            // of mFft other than 0. The other sinc is zero at multiples of mAdvance, the centres
            // of neighbouring grains.
            mAnalysisWindow.push_back(2 * mHalf > mFft ? hann * Sinc(k * kPi / mFft) : hann);
            mSynthesisWindow.push_back(hann * Sinc(k * kPi / mAdvance));
            sum += mAnalysisWindow.back();
        }
        for (int i = 0; i <= 2 * mHalf; ++i) {
            mAnalysisWindow[i] *= 2 / sum;
            mSynthesisWindow[i] *= sum / 2;
        }
    }

    /// The first frames of the output for channel 0 of a signal.
    std::vector<float> Render(const Signal& inSignal, std::size_t inFrames)
    {
        const float ratio = float(mSynthesisHop) / mAnalysisHop;
        Level inputLevel{std::trunc(7 * mRate)};
        Level outputLevel{std::trunc(7 * mRate * ratio / mScale)};
        std::vector<double> input;
        std::vector<double> sums(inFrames + 8 * (mHalf + mAdvance));
        std::vector<float> output;

        int from = -(mHalf / mAnalysisHop) * mAnalysisHop;
        int to = int(ratio / mScale * from);
        for (; output.size() < inFrames; from += mAnalysisHop, to += mAdvance) {
            while (std::ssize(input) <= from + mHalf)
                inputLevel.Add(input.emplace_back(inSignal(0, std::ssize(input))));

            Spectrum folded(mFft);
            for (int t = std::max(from - mHalf, 0); t <= from + mHalf; ++t)
                folded[t % mFft] += input[t] * mAnalysisWindow[t - from + mHalf];
            const std::vector<double> grain = Resynthesise(Transform(folded));
            for (int t = std::max(to - mHalf, 0); t <= to + mHalf; ++t)
                sums[t] += grain[t % mPeriod] * mSynthesisWindow[t - to + mHalf];

            // Hands out samples that later grains no longer reach. With hops of 512, mHalf 2047
            // and no pitch shift, the frame at 2048 is the first to yield any, just one; the next
            // yields 512.
            const auto complete = std::span(sums).subspan(
                output.size(), int(std::clamp(to - mHalf, 0, mSynthesisHop) / mScale));
            for (const double sample : complete)
                outputLevel.Add(sample);
            for (const double sample : complete)
                output.push_back(float(std::clamp(sample * NextGain(inputLevel, outputLevel), -1.0, 1.0)));
        }
        output.resize(inFrames);
        return output;
    }

private:
    using Spectrum = std::vector<std::complex<double>>;
    static constexpr double kPi = std::numbers::pi;

    // Running mean and variance, seeded as if one sample had come before. The first divisor n - 1
    // is thus 1, and a first sample x gives a variance of 0.02 + x * x / 2, above zero even for
    // silence.
    struct Level {
        void Add(double inX)
        {
            const double n = mCount;
            const double k = std::min(n, mCap);
            const double mean = (k - 1) / k * mMean + inX / k;
            mVariance = inX * inX / (n - 1) + mMeanSquare - (inX / (n - 1) + mMean) * 2 * mean
                + k / (n - 1) * mean * mean;
            mMeanSquare = (n - 1) / k * mMeanSquare + inX * inX / k;
            mMean = mean;
            mCount = k + 1;
        }

        double mCap;
        double mCount = 2;
        double mMean = 0;
        double mMeanSquare = 0.02;
        double mVariance = 0;
    };

    static double Sinc(double inAngle) { return inAngle == 0 ? 1 : std::sin(inAngle) / inAngle; }

    static Spectrum Transform(Spectrum inPoints)
    {
        const std::size_t size = inPoints.size();
        for (std::size_t i = 1, reversed = 0; i < size; ++i) {
            for (std::size_t bit = size / 2; ((reversed ^= bit) & bit) == 0;)
                bit /= 2;
            if (i < reversed)
                std::swap(inPoints[i], inPoints[reversed]);
        }
        for (std::size_t half = 1; half < size; half *= 2) {
            for (std::size_t k = 0; k < half; ++k) {
                const std::complex<double> twiddle = std::polar(1.0, -kPi * k / half);
                for (std::size_t i = k; i < size; i += 2 * half) {
                    const std::complex<double> odd = inPoints[i + half] * twiddle;
                    inPoints[i + half] = inPoints[i] - odd;
                    inPoints[i] += odd;
                }
            }
        }
        return inPoints;
    }

    std::vector<double> Resynthesise(const Spectrum& inBins)
    {
        const int size = std::bit_ceil<unsigned>(mPeriod);
        Spectrum bins(size);
        for (int k = 0; k <= std::min(mFft, mPeriod) / 2; ++k) {
            // A step of half a turn counts forwards, whichever way the rounding leans.
            if (float(std::norm(inBins[k])) != 0.0f)
                mPhases[k] += std::remainder(std::arg(inBins[k]) - mPhases[k] - 1e-9, 2 * kPi) + 1e-9;
            const double magnitude = std::abs(inBins[k]) / mScale / size;
            // Frames are folded by absolute time, so from hop to hop a bin's phase turns only by
            // the tone's offset from the bin's centre. The output offset is mScale times as large
            // and lasts mAdvance samples, hence the factor.
            const double phase = mPhases[k] * mAdvance * mScale / mAnalysisHop;
            // Only the lower half is filled and only the real part is read, so bins with a mirror
            // image count double. The negated phase lets the forward Transform serve as the
            // inverse.
            bins[k] = k == 0 || k == size / 2 ? magnitude : std::polar(2 * magnitude, -phase);
        }

        const Spectrum samples = Transform(bins);
        std::vector<double> grain;
        for (float position = 0; std::ssize(grain) < mPeriod; position += float(size) / mPeriod) {
            const int n = int(position);
            grain.push_back(std::lerp(samples[n].real(), samples[(n + 1) % size].real(), position - n));
        }
        return grain;
    }

    // Moves halfway to the wanted gain at each sample: from 1.1 towards 1 it goes 1.05, 1.025.
    // Outside 0.2 to 5 the sample passes unscaled.
    double NextGain(const Level& inInput, const Level& inOutput)
    {
        const double wanted = std::sqrt(inInput.mVariance / inOutput.mVariance);
        const bool matches = wanted >= 0.2 && wanted <= 5.0;
        mGain = matches ? (mGain + wanted) / 2 : wanted;
        return matches ? mGain : 1.0;
    }

    int mFft;
    int mHalf;
    double mRate;
    int mAnalysisHop;
    int mSynthesisHop;
    int mPeriod;
    float mScale;
    int mAdvance;
    std::vector<double> mAnalysisWindow;
    std::vector<double> mSynthesisWindow;
    std::vector<double> mPhases = std::vector<double>(mFft); ///< unwrapped
    double mGain = 1.1;
};

} // namespace Cx::Testing
