/*
 * Copies samples in and out of the ring by time, clears them, and adds one ring's windowed samples
 * to another's. Each method goes through `Walk`, so the inner loops get plain contiguous arrays.
 */
#include "TimeScaling/SampleRing.h"

#include "SampleBuffers/SampleLoops.h"

namespace Cx {
namespace {

void AddProducts(const float* inSamples, const float* inWindow, float* __restrict ioSums, int inFrames)
{
    for (int i = 0; i < inFrames; ++i)
        ioSums[i] += inSamples[i] * inWindow[i];
}

} // namespace

void SampleRing::Write(std::int64_t inTime, const float* inSamples, int inFrames)
{
    Walk(inTime, inFrames, [=](float* outSlots, int inDone, int inCount) {
        SampleLoops::Copy(inSamples + inDone, outSlots, inCount);
    });
}

void SampleRing::Read(std::int64_t inTime, float* outSamples, int inFrames)
{
    Walk(inTime, inFrames, [=](const float* inSlots, int inDone, int inCount) {
        SampleLoops::Copy(inSlots, outSamples + inDone, inCount);
    });
}

void SampleRing::Clear(std::int64_t inTime, int inFrames)
{
    Walk(inTime, inFrames, [](float* outSlots, int, int inCount) { SampleLoops::Clear(outSlots, inCount); });
}

void SampleRing::AddWindowed(SampleRing& inSource, std::int64_t inStart, const float* inWindow, int inLength)
{
    // A start of -100 skips 100 window samples and begins at time 0. A window wholly before 0 is
    // skipped whole, so nothing is visited.
    const auto skipped = static_cast<int>(std::clamp<std::int64_t>(-inStart, 0, inLength));
    Walk(inStart + skipped, inLength - skipped, [&](float* ioSums, int inSumsDone, int inSumsCount) {
        const int offset = skipped + inSumsDone;
        // The two rings may wrap at different times, so each stretch of sums is split again where
        // the source wraps.
        inSource.Walk(inStart + offset, inSumsCount, [&](const float* inSamples, int inDone, int inCount) {
            AddProducts(inSamples, inWindow + offset + inDone, ioSums + inDone, inCount);
        });
    });
}

} // namespace Cx
