#pragma once

#include "TimeScaling/DspHeap.h"

#include <bit>
#include <cstddef>

/// The Fourier transform of N real samples, X(k) = sum of x(n) e^(-2 pi i n k / N), in place. A spectrum is
///
///     [ Re X(0), Re X(1), ... Re X(N/2), Im X(N/2 - 1), ... Im X(1) ]
///
/// as Im X(0) and Im X(N/2) are 0, and the upper bins mirror the lower.
namespace Cx {

/// The tables for one size. Any number of threads may transform with one plan at once.
struct FftPlan {
    static constexpr std::size_t kMinSize = 4;
    static constexpr std::size_t kMaxSize = 1 << 18;

    static constexpr bool Supports(std::size_t inSize)
    {
        return std::has_single_bit(inSize) && inSize >= kMinSize && inSize <= kMaxSize;
    }

    /// The floats of work space that a transform needs.
    static constexpr std::size_t GetWorkSize(std::size_t inSize) { return 2 * inSize; }

    /// e^(-2 pi i k step / N) for k from 0, with the parts apart so that a loop loads them side by side.
    struct Twiddles {
        Twiddles(std::size_t inSize, std::size_t inStep, std::size_t inCount);

        DspArray<float> mReal;
        DspArray<float> mImaginary;
    };

    /// The size is one that is supported.
    explicit FftPlan(std::size_t inSize);

    std::size_t mSize;
    Twiddles mRealTwiddles;         ///< between the spectra of the real and of the packed samples
    Twiddles mButterflyTwiddles[3]; ///< for the second, third and fourth result of a butterfly
};

void FftRealForward(float* ioData, const FftPlan& inPlan, float* ioWork);

/// Scaled by 1 / N, so that it undoes `FftRealForward`.
void FftRealInverse(float* ioData, const FftPlan& inPlan, float* ioWork);

} // namespace Cx
