#include "TimeScaling/LevelMatcher.h"

#include "SampleBuffers/SampleLoops.h"

#include <algorithm>
#include <cmath>

namespace Cx {
namespace {

constexpr double kSpanSeconds = 7.0;

// Levels further apart than this are not matched at all.
constexpr double kMinGain = 0.2;
constexpr double kMaxGain = 5.0;

void Clip(float* ioSamples, int inFrames)
{
    for (int i = 0; i < inFrames; ++i)
        ioSamples[i] = std::copysign(std::min(std::abs(ioSamples[i]), 1.0f), ioSamples[i]);
}

} // namespace

LevelMatcher::LevelMatcher(double inFramesPerSecond, double inRatio)
    : mInput(kSpanSeconds * inFramesPerSecond)
    , mOutput(kSpanSeconds * inFramesPerSecond * inRatio)
{
}

void LevelMatcher::MatchOutput(float* ioSamples, int inFrames)
{
    if (inFrames == 0)
        return;

    mOutput.Add(ioSamples, inFrames);
    const double input = mInput.GetVariance();
    const double output = mOutput.GetVariance();
    if (input > 0.0 && output > 0.0) {
        const auto gain = static_cast<float>(std::sqrt(input / output));
        if (gain >= kMinGain && gain <= kMaxGain)
            GlideTo(gain, ioSamples, inFrames);
        else
            mGain = gain;
    }
    Clip(ioSamples, inFrames);
}

/// Each sample halves the distance to the new gain, so the glide is over after two dozen or so.
void LevelMatcher::GlideTo(float inGain, float* ioSamples, int inFrames)
{
    int done = 0;
    for (; done < inFrames; ++done) {
        const float next = 0.5f * (mGain + inGain);
        if (next == mGain)
            break;
        mGain = next;
        ioSamples[done] *= mGain;
    }
    SampleLoops::Scale(ioSamples + done, mGain, ioSamples + done, inFrames - done);
}

} // namespace Cx
