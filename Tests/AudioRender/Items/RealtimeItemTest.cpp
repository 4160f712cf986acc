#include "Support/Host.h"

namespace Cx::Testing {
namespace {

TEST(RealtimeItem, ReadsAheadByItsOffsetAndWrapsThatAtTheLoop)
{
    Host host;
    const auto gain = Fixed(1);
    const Generator ahead = host.RealtimeItem(host.Play(),
        {.mEffects = {host.Fader({gain})},
            .mOffset = 10,
            .mTransform = Brel::MakeRef<TimeShift>(Frames(5000))});
    EXPECT_TRUE(Holds(Pull(ahead, 195, 8), From(205)));

    host.mPrefetcher
        = {.mRanges = {}, .mLoopStart = Frames(100), .mLoopEnd = Frames(200), .mLoopActive = true};
    EXPECT_TRUE(Holds(Pull(ahead, 195, 8), From(105)));
    EXPECT_TRUE(Holds(Pull(host.RealtimeItem(host.Play()), 205, 8), From(205)));
    EXPECT_EQ(gain->mEvaluations.Take(), (std::vector<std::int64_t>{5205, 5105}));
}

TEST(RealtimeItem, PrerollFillsTheLatencyOfItsEffectsOnce)
{
    // The lead-in ends where the item is first heard: at the start of playback, or later at its own start.
    struct Case {
        std::int64_t mStartFrame, mItemStart, mOrigin;
    };
    for (const auto [startFrame, itemStart, origin] : {Case{0, 500, 500}, Case{700, 500, 500},
             Case{0, 1000, 500}, Case{300, 1000, 500}, Case{5000, 8000, 2000}}) {
        SCOPED_TRACE(testing::Message() << startFrame << ", " << itemStart << ", " << origin);
        Host host({.mStartFrame = startFrame});
        const auto source = Brel::MakeRef<Source>();
        const Generator item = host.RealtimeItem(
            host.Play(source), {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 100))}, .mOffset = 100});
        const Generator track = host.ClipTrack({Place(item, itemStart, itemStart + 500, origin)});
        track->Preroll();
        track->Preroll();
        item->Clone()->Preroll();

        const std::int64_t first = std::max(startFrame, itemStart) - origin;
        EXPECT_EQ(source->mReads.Take(), (Spans{{first, 64}, {first + 64, 36}}));
        EXPECT_TRUE(Holds(Pull(track, origin + first, 50), From(first)));
    }

    Host host;
    const auto source = Brel::MakeRef<Source>();
    host.RealtimeItem(host.Play(source), {.mOffset = -100})->Preroll();
    EXPECT_EQ(source->mPrefetches.Take(), Spans());
}

TEST(RealtimeItem, APullOfNoFramesDoesNothing)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const auto gain = Fixed(1);
    for (const double speed : {1.0, 2.0})
        Pull(host.RealtimeItem(host.Play(source), {.mEffects = {host.Fader({gain})}, .mSpeed = speed}), 0, 0);
    EXPECT_EQ(source->mReads.Take(), Spans());
    EXPECT_TRUE(gain->mEvaluations.Take().empty());
}

TEST(RealtimeItem, VarispeedMovesThePitchWithoutASeam)
{
    for (const double speed : {2.0, 0.37, 7.3, 0.01}) {
        Host host;
        const auto source = Brel::MakeRef<Source>(1, Sine(440));
        const auto effect = Brel::MakeRef<Effect>();
        const Generator item = host.RealtimeItem(host.Play(source),
            {.mEffects = {host.Filter(effect)},
                .mPanner = host.Pan(kPanProcessorType_MonoToStereo, {Fixed(1)}),
                .mSpeed = speed});
        EXPECT_TRUE(item->IsStateful());

        const AudioBuffer out = Pull(item, 0, 12000, {.mNumChannels = 6, .mBlocks = {64, 1, 17}});
        const SineFit fit = FitSine(std::span(out[1], 12000).subspan(400), 440 * speed);
        EXPECT_NEAR(fit.mAmplitude, 0.5, 0.001) << speed;
        EXPECT_GT(fit.mSignalToNoise, 75) << speed;
        EXPECT_EQ(SamplesOf(out, 5), std::vector<float>(12000));
        EXPECT_EQ(SamplesOf(Pull(item->Clone(), 0, 12000, {.mBlocks = {50}}), 1), SamplesOf(out, 1)) << speed;

        for (const auto& [first, frames] : source->mReads.Take())
            EXPECT_LE(frames, 64);
        EXPECT_LE(std::ranges::max(effect->mBlocks.Take()), 64u);
    }
}

TEST(RealtimeItem, VarispeedPlaysInReverseWithoutASeam)
{
    for (const double speed : {2.0, 0.37, 7.3}) {
        for (const std::vector<unsigned>& blocks : {std::vector{64u}, {64, 1, 17}}) {
            Host host;
            const Generator item = host.RealtimeItem(host.Play(1, Sine(440)), {.mSpeed = speed});
            const auto out = SamplesOf(Pull(item, 1000, 6400, {.mReverse = true, .mBlocks = blocks}));
            EXPECT_GT(FitSine(std::span(out).subspan(16), 440 * speed).mSignalToNoise, 75) << speed;
        }
    }
}

TEST(RealtimeItem, VarispeedTakesAJumpOfMoreThanSixteenFramesForASeek)
{
    for (const int jump : {-17, -16, 16, 17}) {
        Host host;
        const auto source = Brel::MakeRef<Source>();
        const Generator item = host.RealtimeItem(host.Play(source), {.mSpeed = 0.5, .mOffset = 333});
        Pull(item, 200, 40);
        const auto [first, frames] = source->mReads.Take().at(0);
        EXPECT_EQ(first, 100);

        Pull(item, 2 * (first + frames + jump), 40);
        EXPECT_EQ(source->mReads.Take().at(0).first, first + frames + (std::abs(jump) > 16 ? jump : 0));
    }
}

TEST(RealtimeItem, PrefetchesAtItsSpeedAndFurtherIfItIsFast)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    for (const double speed : {1.0, 2.0, 0.5})
        host.RealtimeItem(host.Play(source), {.mSpeed = speed, .mOffset = 20})
            ->Prefetch({Frames(80), Frames(180)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{100, 100}, {200, 400}, {50, 50}}));
}

} // namespace
} // namespace Cx::Testing
