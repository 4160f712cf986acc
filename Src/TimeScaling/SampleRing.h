#pragma once

#include "TimeScaling/DspHeap.h"

#include <algorithm>
#include <cstdint>

namespace Cx {

/// Samples that are addressed by their time: that of time t is in slot t modulo the period. Times are never
/// negative. A new ring holds zeros.
class SampleRing {
public:
    explicit SampleRing(int inPeriod)
        : mSamples(inPeriod)
        , mPeriod(inPeriod)
    {
    }

    float* GetSlots() { return mSamples.Get(); }

    /// Calls `inVisit(samples, frames before them, frames)` for each stretch of the `inFrames` from `inTime`
    /// on that does not cross the ring's end.
    template <class Visit>
    void Walk(std::int64_t inTime, int inFrames, Visit inVisit)
    {
        auto slot = static_cast<int>(inTime % mPeriod);
        for (int done = 0; done < inFrames; slot = 0) {
            const int frames = std::min(inFrames - done, mPeriod - slot);
            inVisit(GetSlots() + slot, done, frames);
            done += frames;
        }
    }

    void Write(std::int64_t inTime, const float* inSamples, int inFrames);
    void Read(std::int64_t inTime, float* outSamples, int inFrames);
    void Clear(std::int64_t inTime, int inFrames);

    /// Adds the source's samples from `inStart` on, times the window, to this ring's at the same times.
    /// The window may start before time 0; that part is left out.
    void AddWindowed(SampleRing& inSource, std::int64_t inStart, const float* inWindow, int inLength);

private:
    DspArray<float> mSamples;
    int mPeriod;
};

} // namespace Cx
