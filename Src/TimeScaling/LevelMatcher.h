#pragma once

#include "TimeScaling/RunningLevel.h"

namespace Cx {

/// Brings a channel's output to the level of its input, which moving the phases does not keep.
///
/// The input is measured as it comes, ahead of the output, so a sound that follows silence is too loud at
/// first. That is part of how this scaler sounds, and hosts depend on it.
class LevelMatcher {
public:
    /// The ratio is output duration over input duration.
    LevelMatcher(double inFramesPerSecond, double inRatio);

    void MeasureInput(const float* inSamples, int inFrames) { mInput.Add(inSamples, inFrames); }

    /// Measures the next stretch of output, scales it and clips it at full scale.
    void MatchOutput(float* ioSamples, int inFrames);

private:
    void GlideTo(float inGain, float* ioSamples, int inFrames);

    RunningLevel mInput;
    RunningLevel mOutput;
    float mGain = 1.1f;
};

} // namespace Cx
