#include "AudioRender/Context/LoopWrap.h"
#include "Support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Cx::Testing {
namespace {

TickTime At(double inFrames)
{
    return Frames(1) * inFrames;
}

/// The shift of the frame at `inTime`, worked out from what the host plays: a frame whose read falls outside
/// the frames of a pass is moved by whole passes until it reads inside them, if it is one that may move.
TickTime ModelShiftAt(const LoopPoints& inLoop, TickTime inShift, TickTime inTime)
{
    const std::int64_t passFrames = CountFramesOfPass(inLoop, kRate);
    if (passFrames == 0 || inShift == kTime_Zero)
        return inShift;
    const std::int64_t first = inLoop.mStart.ToFrame64(kRate);
    const std::int64_t read = (inTime + inShift).ToFrame64(kRate);
    std::int64_t passes = 0;
    if (inShift > kTime_Zero && inTime < inLoop.mEnd) {
        for (std::int64_t r = read; r >= first + passFrames; r -= passFrames)
            --passes;
    } else if (inShift < kTime_Zero && (inTime >= inLoop.mStart || inTime.ToFrame64(kRate) == first)) {
        for (std::int64_t r = read; r < first; r += passFrames)
            ++passes;
    }
    return inShift + Frames(passes * passFrames);
}

TEST(LoopWrap, MovesAndCutsEachFrameOfAPullAsTheHostPlaysIt)
{
    struct Case {
        double mStart, mEnd; ///< of the loop, in frames
        double mShift;
    };
    // Loops on and off the frame grid, shifts of fractions, of less than a pass and of several passes, both ways.
    const Case cases[] = {
        {3000, 3400, 30},
        {3000, 3400, -30},
        {3000.3, 3400.6, 30.5},
        {3000.5, 3399.5, -30.3},
        {3000, 3020, 50},
        {3000, 3020, -50},
        {3000.7, 3040.2, 130.7},
        {3000.7, 3040.2, -130.2},
        {3000, 3400, 2048},
        {3000, 3400, -2048},
        // Shifts of about a pass, where a read may come to reach two passes on.
        {3000, 3400, 398.6},
        {3000, 3400, 399},
        {3000, 3400, 399.5},
        {3000, 3400, 400},
        {3000, 3400, -399},
        {3000, 3400, -399.5},
        {3000, 3400, -400},
        {3000.5, 3400.4, 399},
        {3000.4, 3399.6, 399.2},
        {3000.5, 3400.4, -399},
        {3000.4, 3399.6, -399.5},
        {3000, 3002, 1},
        {3000, 3001, 5},
        {3000.2, 3001.1, -0.6},
    };
    constexpr unsigned kBlocks[] = {1, 7, 64, 511};
    for (const Case& test : cases) {
        const LoopPoints loop{At(test.mStart), At(test.mEnd), true};
        const TickTime shift = At(test.mShift);
        const LoopWrap wrap(loop, shift, kRate);
        const LoopWrap shifted = LoopWrap(loop, kRate).WithShift(shift);
        // Pulls that start between frames, and pulls on the frame grid, whose frames may lie on a loop point.
        for (const unsigned frames : kBlocks) {
            for (const auto& [first, step] : {std::pair{test.mStart - 2200, frames * 0.9 + 0.37},
                     {std::floor(test.mStart) - 2200, std::ceil(frames * 0.9)}}) {
                for (double start = first; start < test.mEnd + 2200; start += step) {
                    SCOPED_TRACE(testing::Message()
                        << "loop " << test.mStart << " to " << test.mEnd << ", shift " << test.mShift
                        << ", pull of " << frames << " at " << start);
                    const TickTime pullStart = At(start);
                    std::vector<TickTime> shifts;
                    for (unsigned frame = 0; frame < frames; ++frame)
                        shifts.push_back(ModelShiftAt(loop, shift, pullStart.AddFrames(frame, kRate)));
                    // Where the shift changes: the first cut after each frame, and the last before each end.
                    std::vector<unsigned> nextCut(frames, frames);
                    for (unsigned frame = frames - 1; frame-- > 0;)
                        nextCut[frame] = shifts[frame + 1] != shifts[frame] ? frame + 1 : nextCut[frame + 1];
                    std::vector<unsigned> previousCut(frames + 1, 0);
                    for (unsigned end = 2; end <= frames; ++end)
                        previousCut[end]
                            = shifts[end - 1] != shifts[end - 2] ? end - 1 : previousCut[end - 1];

                    bool moves = false;
                    for (unsigned frame = 0; frame < frames; ++frame) {
                        const TickTime time = pullStart.AddFrames(frame, kRate);
                        ASSERT_EQ(wrap.GetShiftAt(time), shifts[frame]) << "frame " << frame;
                        ASSERT_EQ(shifted.GetShiftAt(time), shifts[frame]) << "frame " << frame;
                        ASSERT_EQ(wrap.GetNextCut(pullStart, frame, frames), nextCut[frame])
                            << "from frame " << frame;
                        ASSERT_EQ(shifted.GetNextCut(pullStart, frame, frames), nextCut[frame])
                            << "from frame " << frame;
                        ASSERT_EQ(wrap.GetPreviousCut(pullStart, frame + 1, frames), previousCut[frame + 1])
                            << "before frame " << frame + 1;
                        moves = moves || shifts[frame] != shift;
                    }
                    ASSERT_EQ(wrap.MovesAnyOf(pullStart, frames), moves);
                }
            }
        }
    }
}

} // namespace
} // namespace Cx::Testing
