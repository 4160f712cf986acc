#include "TimeScaling/RunningLevel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Cx {
namespace {

struct Sums {
    double mOfSamples;
    double mOfSquares;
};

Sums SumUp(const float* inSamples, int inFrames)
{
    // Sums that run side by side need not wait for one another.
    constexpr int kLanes = 8;
    double samples[kLanes] = {};
    double squares[kLanes] = {};
    const auto add = [&](int inLane, double inSample) {
        samples[inLane] += inSample;
        squares[inLane] += inSample * inSample;
    };

    int done = 0;
    for (; done + kLanes <= inFrames; done += kLanes) {
        // Unrolled, this loop would be lost to the vectoriser.
#pragma GCC unroll 1
        for (int lane = 0; lane < kLanes; ++lane)
            add(lane, inSamples[done + lane]);
    }
    for (; done < inFrames; ++done)
        add(0, inSamples[done]);
    return {std::accumulate(samples, samples + kLanes, 0.0), std::accumulate(squares, squares + kLanes, 0.0)};
}

} // namespace

RunningLevel::RunningLevel(double inSpan)
    : mSpan(std::max(std::trunc(inSpan), 2.0))
{
}

void RunningLevel::Add(const float* inSamples, int inFrames)
{
    const auto withinSpan = static_cast<int>(std::min<double>(inFrames, mSpan - mCount));
    if (withinSpan > 0) {
        const Sums sums = SumUp(inSamples, withinSpan);
        const double count = mCount + withinSpan;
        mMean = (mMean * mCount + sums.mOfSamples) / count;
        mMeanSquare = (mMeanSquare * mCount + sums.mOfSquares) / count;
        mCount = count;
    }

    // A hop is so much shorter than the span that its samples may all weigh the same.
    if (const int beyondSpan = inFrames - withinSpan; beyondSpan > 0) {
        const Sums sums = SumUp(inSamples + withinSpan, beyondSpan);
        mMean = std::lerp(sums.mOfSamples / beyondSpan, mMean, std::pow(1.0 - 1.0 / mSpan, beyondSpan));
        mMeanSquare += sums.mOfSquares / mSpan;
    }
}

double RunningLevel::GetVariance() const
{
    return (mMeanSquare - mMean * mMean) * mCount / (mCount - 1.0);
}

} // namespace Cx
