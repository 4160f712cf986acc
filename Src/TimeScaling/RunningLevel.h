#pragma once

namespace Cx {

/// The level of a stream so far.
///
/// Up to `inSpan` samples these are the plain mean and mean square. From then on the mean forgets with that
/// time constant, but the mean square only grows: it stands for all the energy since the start. Two levels
/// are only ever compared, so the match between them settles ever more firmly.
class RunningLevel {
public:
    explicit RunningLevel(double inSpan);

    void Add(const float* inSamples, int inFrames);
    double GetVariance() const;

private:
    double mSpan;

    // A stream starts with one made-up sample, so that even silence has a level to compare.
    double mCount = 1.0;
    double mMean = 0.0;
    double mMeanSquare = 0.02;
};

} // namespace Cx
