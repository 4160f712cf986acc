#include "TimeScaling/PhaseScaler.h"

#include "TimeScaling/Turns.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Cx {
namespace {

constexpr double kFixedPointTurn = 0x1p32;

double GetStretch(const VocoderGeometry& inGeometry)
{
    return static_cast<double>(inGeometry.mSynthesisAdvance) * inGeometry.mFrequencyScale
        / inGeometry.mAnalysisHop;
}

std::uint32_t MaskOf(bool inCondition)
{
    return 0u - inCondition;
}

/// `?:` would become a branch, and end the vectorising of its loop.
float Select(bool inCondition, float inThen, float inElse)
{
    const std::uint32_t mask = MaskOf(inCondition);
    return std::bit_cast<float>(
        (std::bit_cast<std::uint32_t>(inThen) & mask) | (std::bit_cast<std::uint32_t>(inElse) & ~mask));
}

} // namespace

PhaseScaler::PhaseScaler(const VocoderGeometry& inGeometry)
    : mAnalysisSize(inGeometry.mFftSize)
    , mSynthesisSize(inGeometry.mSynthesisFftSize)
    , mLastBin(std::min(inGeometry.mFftSize, inGeometry.mSynthesisSize) / 2)
    , mGain(1.0f / inGeometry.mFrequencyScale)
    , mStretch(static_cast<float>(GetStretch(inGeometry)))
    , mScaledTurn(static_cast<std::uint32_t>(std::llround(GetStretch(inGeometry) * kFixedPointTurn)))
    , mPreviousPhases(mLastBin + 1)
    , mScaledTurns(mLastBin + 1)
{
}

void PhaseScaler::Process(const float* inSpectrum, float* outSpectrum, float* ioWork)
{
    float* magnitudes = ioWork;
    float* phases = ioWork + mLastBin + 1;
    Measure(inSpectrum, magnitudes, phases);
    Unwrap(magnitudes, phases);
    Resynthesise(magnitudes, phases, outSpectrum);
}

void PhaseScaler::Measure(
    const float* inSpectrum, float* __restrict outMagnitudes, float* __restrict outPhases) const
{
    const auto measure = [&](int inBin, float inImaginary) {
        const float real = inSpectrum[inBin];
        outMagnitudes[inBin] = std::sqrt(real * real + inImaginary * inImaginary);
        outPhases[inBin] = Turns::AngleOf(real, inImaginary);
    };

    const float* end = inSpectrum + mAnalysisSize;
    measure(0, 0.0f);
    for (int bin = 1, last = mLastBin; bin < last; ++bin)
        measure(bin, end[-bin]);
    measure(mLastBin, 2 * mLastBin == mAnalysisSize ? 0.0f : end[-mLastBin]);
}

/// Replaces each measured phase by the scaled one.
void PhaseScaler::Unwrap(const float* inMagnitudes, float* __restrict ioPhases)
{
    // For all the compiler knows, a store in the loop could change a member.
    float* previousPhases = mPreviousPhases.Get();
    std::uint32_t* scaledTurns = mScaledTurns.Get();
    const std::uint32_t scaledTurn = mScaledTurn;
    const float stretch = mStretch;

    for (int bin = 1, last = mLastBin; bin <= last; ++bin) {
        // An empty bin has no phase of its own.
        const float phase = Select(inMagnitudes[bin] != 0.0f, ioPhases[bin], previousPhases[bin]);
        const float step = phase - previousPhases[bin];
        previousPhases[bin] = phase;

        // A step of more than half a turn is really the shorter one the other way round.
        scaledTurns[bin] += (scaledTurn & MaskOf(step <= -0.5f)) - (scaledTurn & MaskOf(step > 0.5f));

        const auto turns = static_cast<float>(static_cast<std::int32_t>(scaledTurns[bin]));
        ioPhases[bin] = Turns::Wrap(phase * stretch + turns * static_cast<float>(1 / kFixedPointTurn));
    }
}

void PhaseScaler::Resynthesise(
    const float* inMagnitudes, const float* inPhases, float* __restrict outSpectrum) const
{
    const float gain = mGain;
    const int nyquistBin = mSynthesisSize / 2;
    float* end = outSpectrum + mSynthesisSize;
    for (int bin = 1, last = std::min(mLastBin, nyquistBin - 1); bin <= last; ++bin) {
        const float magnitude = inMagnitudes[bin] * gain;
        outSpectrum[bin] = magnitude * Turns::Cosine(inPhases[bin]);
        end[-bin] = magnitude * Turns::Sine(inPhases[bin]);
    }

    // The two real bins keep a phase of 0, so a constant offset always comes out positive.
    outSpectrum[0] = inMagnitudes[0] * gain;
    if (mLastBin == nyquistBin)
        outSpectrum[nyquistBin] = inMagnitudes[nyquistBin] * gain;
}

} // namespace Cx
