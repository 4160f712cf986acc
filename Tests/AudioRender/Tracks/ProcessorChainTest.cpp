/*
 * Plays short signals through a chain of processors held by a clip track, a mix track or an item,
 * and checks both the sound and the runs into which blocks are cut. `Hold` builds the holder that
 * is asked for, so one loop can put the same demand to several kinds. A test keeps a reference to
 * the effect, parameter or source that it hands over, pulls blocks, and then takes from it what
 * was recorded on the way. Automation is evaluated on a grid of intervals that may begin in one
 * block and end in the next.
 */
#include "Support/Host.h"

#include <cmath>

namespace Cx::Testing {
namespace {

using FrameList = std::vector<std::int64_t>;

/// The three kinds of holder of a processor chain.
enum Holder { kClipTrack, kMixTrack, kItem };

// An item is given the processors and the panner alone: a mute, a key or a channel count in
// `inOptions` is dropped without notice, so a test of muting must leave `kItem` out.
Generator Hold(Host& ioHost, Holder inHolder, const Generator& inSource, const TrackOptions& inOptions)
{
    if (inHolder == kItem)
        return ioHost.RealtimeItem(
            inSource, {.mEffects = inOptions.mProcessors, .mPanner = inOptions.mPanner});
    return inHolder == kClipTrack ? ioHost.ClipTrack(inSource, inOptions)
                                  : ioHost.MixTrack(inSource, inOptions);
}

TEST(Automation, StepsOnAGridThatRunsOnAcrossBlocks)
{
    // Blocks of 20 from frame 100, or back from frame 180, with intervals of 16. The last block has no
    // change. A track brings its panner up to date with its processors; an item brings it up to date for
    // every run, also where a run continues an interval that an earlier block began.
    struct Case {
        Holder mHolder;
        bool mReverse;
        // Frames at which the gain was evaluated, in the order of play. A failure prints the
        // holder as a number: 0 is a clip track, 1 a mix track, 2 an item.
        FrameList mEvaluations;
        FrameList mPannerEvaluations;
    };
    const Case cases[] = {
        {kClipTrack, false, {100, 116, 120, 140, 160}, {100, 116, 120, 140, 160}},
        {kMixTrack, false, {100, 116, 120, 140, 160}, {100, 116, 120, 140, 160}},
        {kItem, false, {100, 116, 132, 148, 160}, {100, 116, 120, 132, 140, 148, 160}},
        {kClipTrack, true, {180, 164, 156, 132, 108}, {180, 164, 156, 132, 108}},
        {kMixTrack, true, {180, 164, 156, 132, 108}, {180, 164, 156, 132, 108}},
        {kItem, true, {180, 164, 144, 124, 104}, {180, 164, 156, 144, 132, 124, 108, 104}},
    };
    for (const Case& test : cases) {
        Host host;
        const auto effect = Brel::MakeRef<Effect>();
        // The value is 1 throughout, so nothing changes in the sound; the keyframes are there to
        // make the blocks count as changing up to frame 150.
        const auto gain = Automated({{0, 1}, {120, 1}, {130, 1}, {150, 1}});
        const auto balance = Fixed(0.5f);
        const Generator holder = Hold(host, test.mHolder, host.Play(),
            {.mProcessors = {host.Fader({gain}), host.Filter(effect)},
                .mPanner = host.Pan(kPanProcessorType_StereoToStereo, {balance})});
        Pull(holder, 100, 80, {.mReverse = test.mReverse, .mBlocks = {20}});

        // The first block ends 4 frames into the interval from 116, so the second begins with the
        // 12 that are left, up to 132, and then has 8 of the next. The block from 160 has no
        // change and stays whole at 20.
        std::vector<unsigned> runs{16, 4, 12, 8, 8, 12, 20};
        if (test.mReverse)
            runs = {16, 4, 12, 8, 8, 12, 4, 16};
        EXPECT_EQ(effect->mBlocks.Take(), runs) << test.mHolder;
        EXPECT_EQ(gain->mEvaluations.Take(), test.mEvaluations) << test.mHolder;
        EXPECT_EQ(balance->mEvaluations.Take(), test.mPannerEvaluations) << test.mHolder;
    }
}

TEST(Automation, StartsItsGridAnewAfterABlockWithoutAChange)
{
    // Blocks of 20 with intervals of 16. The first block has a change and ends 4 frames into an interval; the
    // second has none and is processed whole; the third ends where a change is, and is cut from its start.
    for (const Holder holder : {kClipTrack, kMixTrack}) {
        Host host;
        const auto effect = Brel::MakeRef<Effect>();
        const auto gain = Automated({{0, 1}, {10, 1}, {60, 1}});
        const Generator track
            = Hold(host, holder, host.Play(), {.mProcessors = {host.Fader({gain}), host.Filter(effect)}});
        Pull(track, 0, 60, {.mBlocks = {20}});
        // The interval begun at 16 would have run to 32. The uncut block from 20 ends that grid,
        // so the block from 40 gets a full 16 frames first, not a remainder.
        EXPECT_EQ(effect->mBlocks.Take(), (std::vector<unsigned>{16, 4, 20, 16, 4})) << holder;
        EXPECT_EQ(gain->mEvaluations.Take(), (FrameList{0, 16, 20, 40, 56})) << holder;
    }
}

TEST(Automation, FollowsTheOrderOfPlayInReverse)
{
    // A fader that rises by a thousandth a frame, over a constant signal played backwards in blocks of 64 with
    // intervals of 16: each frame is heard at the gain of a time no further than an interval from its own.
    for (const Holder holder : {kClipTrack, kMixTrack, kItem}) {
        Host host;
        Keyframes ramp;
        // A keyframe on each frame leaves no block without a change, so the blocks are cut
        // throughout.
        for (std::int64_t frame = 0; frame <= 1000; ++frame)
            ramp[frame] = static_cast<float>(frame) / 1000.0f;
        const Generator generator
            = Hold(host, holder, host.Play(2, Constant(1)), {.mProcessors = {host.Fader({Automated(ramp)})}});
        const auto gains = SamplesOf(Pull(generator, 300, 256, {.mReverse = true, .mBlocks = {64}}));
        int wrong = 0;
        for (std::size_t i = 0; i < gains.size(); ++i) {
            // In reverse the first sample is the last frame of the range: 300 + 256 - 1 = 555.
            const auto frame = static_cast<float>(555 - static_cast<std::int64_t>(i));
            // An interval of 16 frames is allowed, and half a frame more for rounding.
            wrong += std::abs(gains[i] * 1000.0f - frame) > 16.5f;
        }
        EXPECT_EQ(wrong, 0) << holder;
    }
}

TEST(Automation, IsHeardFromTheStartOfTheNextInterval)
{
    for (const Holder holder : {kClipTrack, kMixTrack, kItem}) {
        // The change at 21 is heard from 32 on a grid of 16 and from 21 on a grid of 1. With an
        // interval of 0 values are taken once a block, so it waits for the block at 64.
        for (const auto& [interval, step] : {std::pair{16u, 32}, {1u, 21}, {0u, 64}}) {
            Host host({.mInterval = interval});
            const Generator generator = Hold(host, holder, host.Play(),
                {.mProcessors = {host.Fader({Automated({{0, 1}, {21, 2}})})},
                    .mPanner
                    = host.Pan(kPanProcessorType_StereoToStereo, {Automated({{0, 0.5f}, {21, 0}})})});
            EXPECT_TRUE(Holds(Pull(generator, 0, 128, {.mBlocks = {64}}),
                [step = step](unsigned inChannel, auto inFrame) {
                    // Gain and balance must step on the same frame: from there channel 0 is
                    // doubled, and channel 1 is silent since a balance of 0 is hard left.
                    return Position(inChannel, inFrame) * (inFrame < step ? 1 : inChannel == 0 ? 2 : 0);
                }))
                << holder << " at an interval of " << interval;
        }
    }
}

TEST(Automation, OfACloneStartsWithItsValuesWhereverTheOriginalStands)
{
    for (const Holder holder : {kClipTrack, kMixTrack, kItem}) {
        Host host;
        const Generator original
            = Hold(host, holder, host.Play(), {.mProcessors = {host.Fader({Automated({{0, 2}, {3, 2}})})}});
        // Moves the original past its keyframe at 3, so that the clone, pulled from 0, cannot rely
        // on where the original stands.
        Pull(original, 0, 5);
        EXPECT_TRUE(Holds(Pull(original->Clone(), 0, 8), Scaled(2))) << holder;
    }
}

TEST(ProcessorChain, NeedsNoMoreOfItsOutputThanThePannersChannels)
{
    for (const Holder holder : {kClipTrack, kMixTrack, kItem}) {
        Host host;
        const Generator narrowed
            = Hold(host, holder, host.Play(2), {.mPanner = host.Pan(kPanProcessorType_StereoToMono)});
        // Pulled into one channel, the mono mix still needs both channels of the source; pulled
        // into six, the other five must be silent.
        for (const unsigned width : {1u, 6u}) {
            EXPECT_TRUE(Holds(Pull(narrowed, 0, 8, {.mNumChannels = width}),
                [](unsigned inChannel, auto inFrame) {
                    return inChannel == 0 ? (Position(0, inFrame) + Position(1, inFrame)) / 2 : 0;
                }))
                << holder;
        }
        const Generator passed
            = Hold(host, holder, host.Play(6), {.mPanner = host.PassThrough(2), .mNumChannels = 6});
        EXPECT_TRUE(Holds(Pull(passed, 0, 8, {.mNumChannels = 2}), Position)) << holder;
    }
}

TEST(ProcessorChain, HearsSilenceInTheChannelsThatItsInputLeavesAlone)
{
    for (const Holder holder : {kClipTrack, kMixTrack, kItem}) {
        Host host;
        const auto balanced = [&](unsigned inNumChannels) {
            return Hold(host, holder, host.Play(inNumChannels),
                {.mPanner = host.Pan(kPanProcessorType_StereoToStereo, {Fixed(0.5f)})});
        };
        const Signal leftOnly
            = [](unsigned inChannel, auto inFrame) { return inChannel ? 0 : Position(0, inFrame); };
        // The stereo pull comes first, so that a right channel left over in a buffer of this host
        // would be heard in the mono pulls after it.
        Pull(balanced(2), 0, 8);
        EXPECT_TRUE(Holds(Pull(balanced(1), 0, 8), leftOnly)) << holder;
        EXPECT_TRUE(
            Holds(Pull(Hold(host, holder, host.Play(1), {.mPanner = host.PassThrough(2)}), 0, 8), leftOnly))
            << holder;
    }
}

TEST(Mute, IsLiveOnlyAtTheTopOfARealtimeContextAndSparesTheInput)
{
    for (const Holder holder : {kClipTrack, kMixTrack}) {
        for (const bool realtime : {false, true}) {
            Host host({.mRealtime = realtime});
            const auto source = Brel::MakeRef<Source>();
            const Switch mute = MakeSwitch();
            const Generator track = Hold(host, holder, host.Play(source), {.mMute = mute});
            const Generator clone = track->Clone();

            mute->Set(1);
            EXPECT_EQ(Pull(track, 0, 8).IsZero(), realtime);
            // Checked before the clone is pulled, so these reads can be the track's alone: a live
            // mute skips the source altogether. The clone plays on in both contexts.
            EXPECT_EQ(source->mReads.Take().empty(), realtime);
            EXPECT_TRUE(Holds(Pull(clone, 0, 8), Position));
        }
    }
}

} // namespace
} // namespace Cx::Testing
