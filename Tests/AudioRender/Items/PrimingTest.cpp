/*
 * Checks the two decisions behind feeding an item's effects ahead of what is heard.
 * `FindFramesToFeed` picks the frames of a pull to feed, from the first whose read lands on the
 * clip. `LastPull` remembers the run that was fed last, and tells whether a new pull carries on
 * from it and how far a stretch has been fed already. Both work in the order of play, so in
 * reverse the later time comes first, and both take account of the loop.
 */
#include "AudioRender/Items/FramesToFeed.h"
#include "AudioRender/Items/LastPull.h"
#include "Support/Signals.h"

#include <gtest/gtest.h>

namespace Cx::Testing {
namespace {

TickTime At(double inFrames)
{
    return Frames(1) * inFrames;
}

const LoopPoints kNoLoop;

LoopPoints Loop(std::int64_t inStart, std::int64_t inEnd)
{
    return {Frames(inStart), Frames(inEnd), true};
}

TEST(FramesToFeed, StartAtTheFirstReadWhereTheClipIsHeardAndTakeEveryFrameAfterIt)
{
    struct Case {
        const char* mWhat;
        double mShift; ///< in the order of play
        LoopPoints mLoop;
        std::int64_t mStart;
        unsigned mFrames;
        // In time order in both directions, with the end excluded.
        std::int64_t mHeardStart, mHeardEnd;
        // Frames counted from the pull's start in time, also in reverse.
        FrameSpan mFed;
    };
    // With a shift of 30, a pull from 900 first reads 1000 at its frame 70, hence {70, 100}. With
    // 30.7, frame 1 of a pull from 3968 reads 3999.7, which rounds to 4000 and counts; with 30.3
    // it reads 3999.3, so feeding starts at frame 2. In reverse, a pull from 4000 shifted by -30
    // reads 3999 at frame 29, the latest on the clip, hence {0, 30}.
    const Case cases[] = {
        {"the reach before a clip", 30, kNoLoop, 970, 30, 1000, 4000, {0, 30}},
        {"more than the reach", 30, kNoLoop, 900, 100, 1000, 4000, {70, 100}},
        {"a clip shorter than its offset: reads past its end are fed too", 30, kNoLoop, 4970, 30, 5000, 5010,
            {0, 30}},
        {"reads that the loop moves out of the clip are fed too", 30, Loop(3000, 4600), 4560, 30, 4000, 9000,
            {0, 30}},
        {"reads that the loop moves into the clip", 30, Loop(3000, 7000), 6900, 100, 3000, 3500, {70, 100}},
        {"no read lands on the clip", 30, kNoLoop, 500, 100, 1000, 4000, {}},
        {"a fraction that rounds onto the clip's first frame", 30.7, kNoLoop, 3968, 32, 4000, 9000, {1, 32}},
        {"a fraction that rounds before it", 30.3, kNoLoop, 3968, 32, 4000, 9000, {2, 32}},
        // In reverse the first in the order of play is the latest, and those before it in time are fed.
        {"in reverse", -30, kNoLoop, 4000, 100, 1000, 4000, {0, 30}},
        {"in reverse, a fraction below a half", -30.3, kNoLoop, 4000, 40, 1000, 4000, {0, 30}},
        {"in reverse, a half", -30.5, kNoLoop, 4000, 40, 1000, 4000, {0, 30}},
        {"in reverse, reads that the loop moves into the clip", -30, Loop(3000, 7000), 3000, 100, 6500, 7000,
            {0, 30}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mWhat);
        const bool reverse = test.mShift < 0;
        const FrameSpan fed
            = FindFramesToFeed(LoopWrap(test.mLoop, At(test.mShift), kRate), Frames(test.mStart),
                test.mFrames, reverse, kRate, {Frames(test.mHeardStart), Frames(test.mHeardEnd)});
        // A span without frames may have other bounds than {0, 0}, so it is normalised before
        // comparing.
        EXPECT_EQ(fed.GetCount() == 0 ? FrameSpan{} : fed, test.mFed);
    }
}

TEST(LastPull, APullContinuesTheLastWhereStraightPlayWouldHaveFedWhatWasFed)
{
    struct Case {
        const char* mWhat;
        double mFedFrom, mFedTo; ///< edges in the order of play
        LoopPoints mFedUnder;
        double mNext;
        LoopPoints mNow;
        bool mContinues;
    };
    // What counts is where the last 30 frames read. Those before 7000 read past the loop end and
    // wrapped to 3000. With the end moved to 6000, straight play reaches 3000 from 5970 to 6000,
    // which wraps to the same frames, so the pull continues. With the start moved to 2000, they
    // would have wrapped to 2000 instead, so it does not.
    const Case cases[] = {
        {"where the last ended", 1000, 1064, kNoLoop, 1064, kNoLoop, true},
        {"a frame later", 1000, 1064, kNoLoop, 1065, kNoLoop, false},
        {"a pass later, at the loop start", 6900, 7000, Loop(3000, 7000), 3000, Loop(3000, 7000), true},
        {"a pass later, off the frame grid", 6900.3, 7000.3, Loop(3000, 7000), 3000.3, Loop(3000, 7000),
            true},
        {"the loop start moved at the wrap", 6900, 7000, Loop(3000, 7000), 2000, Loop(2000, 7000), false},
        {"the loop end moved at the wrap, and the frames played read as they would now", 6900, 7000,
            Loop(3000, 7000), 3000, Loop(3000, 6000), true},
        {"the loop turned on within a reach", 4900, 5000, kNoLoop, 5000, Loop(3000, 5010), false},
        {"the loop turned on further on", 4900, 5000, kNoLoop, 5000, Loop(3000, 5100), true},
        {"the loop start of a pass that the last did not end", 5900, 6000, Loop(3000, 7000), 3000,
            Loop(3000, 7000), false},
        {"in reverse, where the last ended", 2000, 1936, kNoLoop, 1936, kNoLoop, true},
        {"in reverse, a pass later", 3100, 3000, Loop(3000, 7000), 7000, Loop(3000, 7000), true},
        {"in reverse, the loop end moved at the wrap", 3100, 3000, Loop(3000, 7000), 8000, Loop(3000, 8000),
            false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mWhat);
        const bool reverse = test.mFedTo < test.mFedFrom;
        LastPull last(Frames(30), kRate);
        // Nothing has been fed yet, so no pull can be a continuation.
        EXPECT_FALSE(last.Continues(At(test.mNext), reverse, test.mNow));
        last.Fed(At(test.mFedFrom), At(test.mFedTo), reverse, test.mFedUnder, LastPull::kHeard);
        EXPECT_EQ(last.Continues(At(test.mNext), reverse, test.mNow), test.mContinues);
        // A change of direction breaks the run even at the right place.
        EXPECT_FALSE(last.Continues(At(test.mNext), !reverse, test.mNow));
    }
}

TEST(LastPull, WhatWasFedIsSkippedOnlyIfPrerollOrTheSamePullFedIt)
{
    const LoopPoints loop = Loop(3000, 7000);
    LastPull last(Frames(30), kRate);
    EXPECT_EQ(last.FindFedUpTo(Frames(980), Frames(981), false, loop, 1), std::nullopt);

    last.Fed(Frames(970), Frames(1000), false, loop, LastPull::kPreroll);
    EXPECT_EQ(last.FindFedUpTo(Frames(980), Frames(981), false, loop, 1), Frames(1000));
    // Preroll belongs to no pull, so its run is skipped whichever pull asks.
    EXPECT_EQ(last.FindFedUpTo(Frames(970), Frames(971), false, loop, 7), Frames(1000));
    EXPECT_EQ(last.FindFedUpTo(Frames(1000), Frames(1001), false, loop, 1), std::nullopt);
    EXPECT_EQ(last.FindFedUpTo(Frames(960), Frames(970), false, loop, 1), std::nullopt);
    // One frame of overlap is enough, even though the stretch starts before the run; the line
    // above only touches its edge.
    EXPECT_EQ(last.FindFedUpTo(Frames(960), Frames(971), false, loop, 1), Frames(1000));
    EXPECT_EQ(last.FindFedUpTo(Frames(980), Frames(979), true, loop, 1), std::nullopt);
    EXPECT_EQ(last.FindFedUpTo(Frames(980), Frames(981), false, Loop(3000, 6000), 1), std::nullopt);

    // A run that goes on joins what came before it; one fed by an earlier pull lies in the past.
    last.Fed(Frames(1000), Frames(1064), false, loop, 2);
    EXPECT_EQ(last.FindFedUpTo(Frames(980), Frames(981), false, loop, 2), Frames(1064));
    // The joined run counts as fed by pull 2, including the part that preroll fed, so pull 3 may
    // not skip it.
    EXPECT_EQ(last.FindFedUpTo(Frames(980), Frames(981), false, loop, 3), std::nullopt);
    last.Fed(Frames(1064), Frames(1128), false, loop, LastPull::kHeard);
    // `kHeard` does not match even itself: what was heard is not skipped.
    EXPECT_EQ(last.FindFedUpTo(Frames(1100), Frames(1101), false, loop, LastPull::kHeard), std::nullopt);

    // A run that starts elsewhere replaces it.
    last.Fed(Frames(5000), Frames(4936), true, loop, 4);
    EXPECT_EQ(last.FindFedUpTo(Frames(4990), Frames(4989), true, loop, 4), Frames(4936));
    EXPECT_EQ(last.FindFedUpTo(Frames(1100), Frames(1101), false, loop, 4), std::nullopt);
}

} // namespace
} // namespace Cx::Testing
