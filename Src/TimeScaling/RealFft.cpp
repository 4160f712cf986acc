#include "TimeScaling/RealFft.h"

#include <cmath>
#include <numbers>
#include <utility>

// The N real samples are packed into N/2 complex ones, the even as real parts and the odd as imaginary parts.
// Those are transformed in radix-4 passes that go to and fro between two arrays and sort as they go (the
// Stockham form), so there is no bit reversal, and every loop runs over neighbouring floats and vectorises.

namespace Cx {
namespace {

/// `std::complex` would check every product for NaN, which keeps a loop from being vectorised.
struct Complex {
    float mReal;
    float mImaginary;

    Complex operator+(Complex inOther) const
    {
        return {mReal + inOther.mReal, mImaginary + inOther.mImaginary};
    }
    Complex operator-(Complex inOther) const
    {
        return {mReal - inOther.mReal, mImaginary - inOther.mImaginary};
    }
    Complex operator*(float inFactor) const { return {mReal * inFactor, mImaginary * inFactor}; }
    Complex operator*(Complex inOther) const
    {
        return {mReal * inOther.mReal - mImaginary * inOther.mImaginary,
            mReal * inOther.mImaginary + mImaginary * inOther.mReal};
    }
    Complex TimesI() const { return {-mImaginary, mReal}; }
    Complex Conjugate() const { return {mReal, -mImaginary}; }
};

/// Complex numbers as two arrays of parts. No function here is given two that overlap.
struct SplitArray {
    float* __restrict mReal;
    float* __restrict mImaginary;

    Complex operator[](std::size_t inIndex) const { return {mReal[inIndex], mImaginary[inIndex]}; }
    void Set(std::size_t inIndex, Complex inValue) const
    {
        mReal[inIndex] = inValue.mReal;
        mImaginary[inIndex] = inValue.mImaginary;
    }

    /// Exchanging the parts before and after a forward transform makes it an inverse one.
    SplitArray Exchanged() const { return {mImaginary, mReal}; }
};

SplitArray Split(float* inFloats, std::size_t inCount)
{
    return {inFloats, inFloats + inCount};
}

Complex At(const FftPlan::Twiddles& inTwiddles, std::size_t inIndex)
{
    return {inTwiddles.mReal[inIndex], inTwiddles.mImaginary[inIndex]};
}

/// Turns `kStride` interleaved transforms into four times as many, each a quarter as long.
template <std::size_t kStride>
void RunRadix4Pass(SplitArray inFrom, SplitArray outTo, const FftPlan& inPlan)
{
    const std::size_t quarter = inPlan.mSize / 8;
    for (std::size_t first = 0; first < quarter; first += kStride) {
        const Complex twiddle1 = At(inPlan.mButterflyTwiddles[0], first);
        const Complex twiddle2 = At(inPlan.mButterflyTwiddles[1], first);
        const Complex twiddle3 = At(inPlan.mButterflyTwiddles[2], first);

        // Unrolled, this loop would be lost to the vectoriser.
#pragma GCC unroll 1
        for (std::size_t i = 0; i < kStride; ++i) {
            const Complex a = inFrom[first + i];
            const Complex b = inFrom[first + i + quarter];
            const Complex c = inFrom[first + i + 2 * quarter];
            const Complex d = inFrom[first + i + 3 * quarter];
            const std::size_t to = 4 * first + i;
            outTo.Set(to, (a + c) + (b + d));
            outTo.Set(to + kStride, ((a - c) - (b - d).TimesI()) * twiddle1);
            outTo.Set(to + 2 * kStride, ((a + c) - (b + d)) * twiddle2);
            outTo.Set(to + 3 * kStride, ((a - c) + (b - d).TimesI()) * twiddle3);
        }
    }
}

/// The last pass, where the size is no power of four.
void RunRadix2Pass(SplitArray inFrom, SplitArray outTo, std::size_t inHalf)
{
    for (std::size_t i = 0; i < inHalf; ++i) {
        outTo.Set(i, inFrom[i] + inFrom[i + inHalf]);
        outTo.Set(i + inHalf, inFrom[i] - inFrom[i + inHalf]);
    }
}

/// The complex transform of N/2 points. Returns whichever of the two arrays holds the result.
template <std::size_t kStride = 1>
SplitArray Transform(SplitArray ioData, SplitArray ioSpare, const FftPlan& inPlan)
{
    const std::size_t length = inPlan.mSize / 2 / kStride;
    if (length == 2) {
        RunRadix2Pass(ioData, ioSpare, kStride);
        return ioSpare;
    }
    if constexpr (4 * kStride <= FftPlan::kMaxSize / 2) {
        if (length >= 4) {
            RunRadix4Pass<kStride>(ioData, ioSpare, inPlan);
            return Transform<4 * kStride>(ioSpare, ioData, inPlan);
        }
    }
    return ioData;
}

void Pack(const float* inSamples, SplitArray outPacked, std::size_t inCount)
{
    for (std::size_t i = 0; i < inCount; ++i)
        outPacked.Set(i, {inSamples[2 * i], inSamples[2 * i + 1]});
}

void Unpack(SplitArray inPacked, float* __restrict outSamples, std::size_t inCount)
{
    for (std::size_t i = 0; i < inCount; ++i) {
        outSamples[2 * i] = inPacked.mReal[i];
        outSamples[2 * i + 1] = inPacked.mImaginary[i];
    }
}

/// The two real bins share the first element of a split spectrum. This makes them, and also unmakes them.
Complex SumAndDifference(Complex inParts)
{
    return {inParts.mReal + inParts.mImaginary, inParts.mReal - inParts.mImaginary};
}

/// Tells the spectra of the even and of the odd samples apart by their symmetry, and joins them into one.
void UnpackSpectrum(SplitArray inPacked, SplitArray outSpectrum, const FftPlan& inPlan)
{
    const std::size_t half = inPlan.mSize / 2;
    outSpectrum.Set(0, SumAndDifference(inPacked[0]));
    for (std::size_t k = 1; k < half; ++k) {
        const Complex mirror = inPacked[half - k].Conjugate();
        const Complex even = inPacked[k] + mirror;
        const Complex odd = (mirror - inPacked[k]).TimesI();
        const Complex bin = (even + odd * At(inPlan.mRealTwiddles, k)) * 0.5f;
        outSpectrum.mReal[k] = bin.mReal;
        outSpectrum.mImaginary[half - k] = bin.mImaginary;
    }
}

/// The converse, with the inverse transform's scale.
void PackSpectrum(SplitArray inSpectrum, SplitArray outPacked, const FftPlan& inPlan)
{
    const std::size_t half = inPlan.mSize / 2;
    const float scale = 1.0f / static_cast<float>(inPlan.mSize);
    outPacked.Set(0, SumAndDifference(inSpectrum[0]) * scale);
    for (std::size_t k = 1; k < half; ++k) {
        const Complex bin{inSpectrum.mReal[k], inSpectrum.mImaginary[half - k]};
        const Complex mirror{inSpectrum.mReal[half - k], -inSpectrum.mImaginary[k]};
        const Complex odd = (bin - mirror) * At(inPlan.mRealTwiddles, k).Conjugate();
        outPacked.Set(k, (bin + mirror + odd.TimesI()) * scale);
    }
}

} // namespace

FftPlan::Twiddles::Twiddles(std::size_t inSize, std::size_t inStep, std::size_t inCount)
    : mReal(inCount)
    , mImaginary(inCount)
{
    for (std::size_t k = 0; k < inCount; ++k) {
        const double angle
            = -2 * std::numbers::pi * static_cast<double>(k * inStep) / static_cast<double>(inSize);
        mReal[k] = static_cast<float>(std::cos(angle));
        mImaginary[k] = static_cast<float>(std::sin(angle));
    }
}

FftPlan::FftPlan(std::size_t inSize)
    : mSize(inSize)
    , mRealTwiddles(inSize, 1, inSize / 2)
    , mButterflyTwiddles{{inSize, 2, inSize / 8}, {inSize, 4, inSize / 8}, {inSize, 6, inSize / 8}}
{
}

void FftRealForward(float* ioData, const FftPlan& inPlan, float* ioWork)
{
    const std::size_t half = inPlan.mSize / 2;
    const SplitArray packed = Split(ioWork, half);
    const SplitArray spare = Split(ioWork + inPlan.mSize, half);
    Pack(ioData, packed, half);
    UnpackSpectrum(Transform(packed, spare, inPlan), Split(ioData, half), inPlan);
}

void FftRealInverse(float* ioData, const FftPlan& inPlan, float* ioWork)
{
    const std::size_t half = inPlan.mSize / 2;
    const SplitArray packed = Split(ioWork, half);
    const SplitArray spare = Split(ioWork + inPlan.mSize, half);
    PackSpectrum(Split(ioData, half), packed, inPlan);
    Unpack(Transform(packed.Exchanged(), spare.Exchanged(), inPlan).Exchanged(), ioData, half);
}

} // namespace Cx
