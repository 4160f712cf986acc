/*
 * Compares the fast real transform with a direct sum at each size from kMinSize to kMaxSize by
 * doubling, then inverts the result and expects the samples back.
 */
#include "TimeScaling/RealFft.h"

#include "Support/Signals.h"

#include <complex>
#include <numbers>

namespace Cx::Testing {
namespace {

std::complex<double> SumBin(const std::vector<float>& inSamples, std::size_t inBin)
{
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * inBin / inSamples.size());
    std::complex<double> sum;
    std::complex<double> twiddle = 1.0;
    for (const double sample : inSamples) {
        sum += sample * twiddle;
        twiddle *= step;
    }
    return sum;
}

TEST(RealFft, EverySizeAgreesWithTheDefinitionAndComesBack)
{
    for (std::size_t size = FftPlan::kMinSize; size <= FftPlan::kMaxSize; size *= 2) {
        SCOPED_TRACE(size);
        const FftPlan plan(size);
        const std::vector<float> samples = SamplesOf(MakeBuffer(1, size, Noise(size)));
        // Poisoned, so that scratch space read before it is written shows in the results.
        std::vector<float> work(FftPlan::GetWorkSize(size), kPoison);
        std::vector<float> data = samples;

        FftRealForward(data.data(), plan, work.data());
        const double tolerance = 1e-6 * std::sqrt(size);
        const std::size_t half = size / 2;
        EXPECT_NEAR(data[0], SumBin(samples, 0).real(), tolerance);
        EXPECT_NEAR(data[half], SumBin(samples, half).real(), tolerance);
        // Bin b keeps its real part at b and its imaginary part at size - b. Each direct sum walks
        // the whole signal, so above 256 only a few bins are tried: for 512 the stride is 36,
        // giving bins 1, 37 and on to 253.
        for (std::size_t bin = 1; bin < half; bin += size <= 256 ? 1 : half / 7)
            ASSERT_LT(
                std::abs(SumBin(samples, bin) - std::complex<double>(data[bin], data[size - bin])), tolerance)
                << bin;

        FftRealInverse(data.data(), plan, work.data());
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_NEAR(data[i], samples[i], 2e-6) << i;
    }
}

} // namespace
} // namespace Cx::Testing
