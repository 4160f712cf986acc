#include "Support/Host.h"

#include <cmath>

namespace Cx::Testing {
namespace {

TEST(RealtimeItem, ReadsAheadByItsOffsetOrBehindInReverseAndWrapsFramesThatItPushesOutOfTheLoop)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const auto gain = Fixed(1);
    const Generator ahead = host.RealtimeItem(host.Play(source),
        {.mEffects = {host.Fader({gain})},
            .mOffset = 10,
            .mTransform = Brel::MakeRef<TimeShift>(Frames(5000))});
    EXPECT_TRUE(Holds(Pull(ahead, 195, 8), From(205)));
    EXPECT_TRUE(Holds(Pull(ahead, 195, 8, {.mReverse = true}), BackFrom(193)));
    // In reverse the automation starts at the late end of what is read, and so behind too.
    EXPECT_EQ(gain->mEvaluations.Take(), (std::vector<std::int64_t>{5205, 5193}));

    // Only frames inside the loop are moved, and the loop is in the track's time.
    host.mPrefetcher
        = {.mRanges = {}, .mLoopStart = Frames(100), .mLoopEnd = Frames(200), .mLoopActive = true};
    source->mReads.Take();
    gain->mEvaluations.Take();
    EXPECT_TRUE(Holds(Pull(ahead, 195, 8), [](unsigned inChannel, std::int64_t inFrame) {
        return Position(inChannel, inFrame < 5 ? 105 + inFrame : 205 + inFrame);
    }));
    EXPECT_EQ(source->mReads.Take(), (Spans{{105, 5}, {210, 3}}));
    EXPECT_EQ(gain->mEvaluations.Take(), (std::vector<std::int64_t>{5105, 5210}));
    EXPECT_TRUE(Holds(Pull(ahead, 100, 8, {.mReverse = true}), BackFrom(198)));
    EXPECT_EQ(source->mReads.Take(), (Spans{{190, 8}}));
    EXPECT_EQ(gain->mEvaluations.Take(), (std::vector<std::int64_t>{5198}));

    // Track time 195 is item time 145. A first pull is a jump: an item whose effects or panner keep a history
    // leads in as play would have read, and one whose effects and panner keep none sounds the same without.
    struct Case {
        const char* mWhat;
        Processor mEffect;
        Panner mPanner;
        bool mHistory;
    };
    const Case cases[] = {
        {"an effect with history", host.Filter(Brel::MakeRef<Effect>(1.0f, 0, 0.5f)), {}, true},
        {"a panner with history", host.Fader({gain}),
            host.Pan(kPanProcessorType_StereoTo51, {Fixed(0.5f), Fixed(0.5f), Fixed(0), Fixed(1)}), true},
        {"none", host.Fader({gain}), {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mWhat);
        const Generator placed = host.RealtimeItem(
            host.Play(source), {.mEffects = {test.mEffect}, .mPanner = test.mPanner, .mOffset = 10});
        const Generator track = host.ClipTrack({Place(placed, -1000, 1000, 50)});
        Pull(track, 195, 8);
        EXPECT_EQ(source->mReads.Take(),
            (test.mHistory ? Spans{{145, 5}, {50, 5}, {55, 5}, {160, 3}} : Spans{{55, 5}, {160, 3}}));
    }
    EXPECT_TRUE(Holds(Pull(host.RealtimeItem(host.Play()), 205, 8), From(205)));
}

TEST(RealtimeItem, IsMadeWithoutAPannerOrWithAnEmptyEffectAndThrowsOnlyWhenPulled)
{
    Host host;
    for (const bool emptyEffect : {false, true}) {
        SCOPED_TRACE(emptyEffect ? "an empty effect" : "no panner");
        Generator item;
        ASSERT_NO_THROW(item = host.Build(CantrixFactory::CreateRealtimeAudioClipTrackItemRenderer,
                            host.Play(), emptyEffect ? AudioProcessorList{nullptr} : AudioProcessorList{},
                            emptyEffect ? host.PassThrough() : nullptr, 1.0, kRate,
                            Brel::MakeRef<TimeShift>(), Frames(30)));
        EXPECT_THROW(Pull(item, 0, 8), Brel::NullInterfaceException);
    }
}

TEST(RealtimeItem, WrapsAReadAtTheLoopByTheFrameThatItRoundsTo)
{
    // Halves round away from zero: ahead, frame 189 reads 199.5, which is the loop end's frame, and so moves;
    // behind, frame 110 reads 99.5, the loop start's, and so stays.
    Host host;
    host.mPrefetcher
        = {.mRanges = {}, .mLoopStart = Frames(100), .mLoopEnd = Frames(200), .mLoopActive = true};
    const auto source = Brel::MakeRef<Source>();
    const Generator item = host.RealtimeItem(host.Play(source), {.mOffset = 10.5});
    Pull(item, 185, 8);
    EXPECT_EQ(source->mReads.Take(), (Spans{{196, 4}, {100, 4}}));
    Pull(item, 106, 8, {.mReverse = true});
    EXPECT_EQ(source->mReads.Take(), (Spans{{100, 4}, {196, 4}}));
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

TEST(RealtimeItem, ALeadInBeforeTimeZeroReadsSilenceFromEveryKindOfSource)
{
    // The clip starts 500 frames before its media does. Its effect hears silence until then.
    using Build = std::function<Generator(Host&)>;
    const std::pair<const char*, Build> sources[] = {
        {"source", [](Host& ioHost) { return ioHost.Play(); }},
        {"stream", [](Host& ioHost) { return ioHost.Play(Brel::MakeRef<Stream>()); }},
        {"content",
            [](Host& ioHost) {
                return ioHost.Build(CantrixFactory::CreateAudioContentRenderer, kRate, ioHost.Play(), false,
                    kTime_Zero, kTime_Zero, Unknown());
            }},
        {"multicam",
            [](Host& ioHost) {
                return ioHost.Build(CantrixFactory::CreateAudioContentMulticamRenderer, kRate,
                    AudioGeneratorList{ioHost.Play()}, MakeSwitch(), false, kTime_Zero, kTime_Zero);
            }},
        {"clip",
            [](Host& ioHost) {
                return ioHost.Build(CantrixFactory::CreateAudioClipRenderer,
                    AudioClipSourceMap{{ioHost.Play(), {{0, 0}, {1, 1}}}}, Layout(2), kTime_Zero, 1.0f, 1.0);
            }},
        {"nested sequence",
            [](Host& ioHost) {
                return ioHost.Nested([&] { return ioHost.Group({{ioHost.ClipTrack(ioHost.Play())}}); });
            }},
    };
    for (const auto& [what, build] : sources) {
        Host host;
        const Generator item = host.RealtimeItem(
            build(host), {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 100))}, .mOffset = 100});
        const Generator track = host.ClipTrack({Place(item, 1000, 3000, 1500)});
        track->Preroll();
        EXPECT_TRUE(Holds(Pull(track, 1000, 1000, {.mBlocks = {64}}), From(-500, Started()))) << what;
    }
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
    for (const double speed : {2.0, 0.37, 7.3, 20.0, 40.0}) {
        for (const std::vector<unsigned>& blocks : {std::vector{64u}, {64, 1, 17}}) {
            Host host;
            const Generator item = host.RealtimeItem(host.Play(1, Sine(440)), {.mSpeed = speed});
            const auto out = SamplesOf(Pull(item, 1000, 6400, {.mReverse = true, .mBlocks = blocks}));
            EXPECT_GT(FitSine(std::span(out).subspan(16), 440 * speed).mSignalToNoise, 75) << speed;
        }
    }
}

TEST(RealtimeItem, VarispeedPlaysStraightOnAtAnySpeed)
{
    // The cubic curve is exact on a ramp, so output frame j of a pull from t is the source at (t + j) * speed.
    // A fast resampler reads further ahead of its input than a seek's distance: straight play is still none.
    const Signal ramp = [](unsigned, std::int64_t inFrame) { return inFrame / 65536.0f; };
    constexpr std::int64_t kFirst = 100, kFrames = 3072;
    struct Path {
        const char* mWhat;
        std::function<Generator(Host&, const std::function<Generator()>&)> mPlay;
        std::function<float(double inSpeed, std::int64_t inFrame)> mExpected;
        float mTolerance = 1e-6f; ///< a source frame is 1.5e-5
    };
    const auto straight = [&](double inSpeed, std::int64_t inFrame) { return ramp(0, inFrame * inSpeed); };
    const Path paths[] = {
        {"alone", [](Host&, const auto& inMakeClip) { return inMakeClip(); }, straight},
        {"on a track",
            [](Host& ioHost, const auto& inMakeClip) {
                return ioHost.ClipTrack(inMakeClip(), {.mNumChannels = 1});
            },
            straight},
        {"in a nested sequence",
            [](Host& ioHost, const auto& inMakeClip) {
                const Generator sequence = ioHost.Nested([&] {
                    const Generator track = ioHost.ClipTrack(inMakeClip(), {.mNumChannels = 1});
                    return ioHost.Group({{track}, {ioHost.Bus({track}, {.mNumChannels = 1})}}, 1);
                });
                return ioHost.ClipTrack(ioHost.RealtimeItem(sequence), {.mNumChannels = 1});
            },
            straight},
        // A fade over the whole pull between two clips that both read 10 frames on: it sounds like either, to
        // within its gains' rounding, 6e-6 of the signal. A seek's jump at these speeds is 16 frames or more.
        {"on each side of a fade",
            [](Host& ioHost, const auto& inMakeClip) {
                return ioHost.Build(CantrixFactory::CreateAudioTransitionRenderer,
                    Brel::MakeRef<LinearFade>(), inMakeClip(), inMakeClip(), Frames(kFirst - 10),
                    Frames(kFirst - 10), Frames(kFirst), Frames(kFirst + kFrames));
            },
            [&](double inSpeed, std::int64_t inFrame) { return straight(inSpeed, inFrame + 10); }, 5e-5f},
    };
    for (const Path& path : paths) {
        for (const double speed : {2.0, 19.0, 20.0, 40.0}) {
            for (const std::vector<unsigned>& blocks : {std::vector{1u}, {7}, {64}, {64, 1, 17}, {1024}}) {
                Host host({.mMaxBlock = 1024});
                const Generator played = path.mPlay(
                    host, [&] { return host.RealtimeItem(host.Play(1, ramp), {.mSpeed = speed}); });
                const auto expected
                    = [&](unsigned, std::int64_t inFrame) { return path.mExpected(speed, kFirst + inFrame); };
                EXPECT_TRUE(
                    Holds(Pull(played, kFirst, kFrames, {.mBlocks = blocks}), expected, path.mTolerance))
                    << path.mWhat << ", speed " << speed << ", blocks of " << blocks[0];
            }
        }
    }
}

TEST(RealtimeItem, VarispeedPlaysEachLoopPassStraightOnAtAnySpeed)
{
    // A clip on a track under a loop, played as a host that loops does: each pull that reaches the loop's end
    // is cut there. The wrap is a seek, after which the resampler's history settles within a few frames; from
    // there on each pass steps evenly along the ramp, however fast the clip plays and the host cuts its pulls.
    const Signal ramp = [](unsigned, std::int64_t inFrame) { return inFrame / 65536.0f; };
    constexpr std::int64_t kFirst = 100, kLoopStart = 200, kLoopEnd = 1400, kSettle = 4;
    for (const double speed : {2.0, 20.0, 40.0}) {
        for (const std::vector<unsigned>& blocks : {std::vector{7u}, {64}, {64, 1, 17}, {1024}}) {
            Host host({.mMaxBlock = 1024});
            host.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(kLoopStart),
                .mLoopEnd = Frames(kLoopEnd),
                .mLoopActive = true};
            const Generator track = host.ClipTrack(
                host.RealtimeItem(host.Play(1, ramp), {.mSpeed = speed}), {.mNumChannels = 1});
            std::vector<float> pass;
            std::int64_t time = kFirst;
            for (std::size_t i = 0, passes = 0; passes < 3; ++i) {
                const auto frames = static_cast<unsigned>(
                    std::min<std::int64_t>(blocks[i % blocks.size()], kLoopEnd - time));
                const std::vector<float> played = SamplesOf(Pull(track, time, frames));
                pass.insert(pass.end(), played.begin(), played.end());
                time += frames;
                if (time < kLoopEnd)
                    continue;
                for (std::size_t j = kSettle + 1; j < pass.size(); ++j) {
                    ASSERT_NEAR(pass[j] - pass[j - 1], speed / 65536.0, 1e-6)
                        << "speed " << speed << ", blocks of " << blocks[0] << ", pass " << passes
                        << ", frame " << j;
                }
                pass.clear();
                time = kLoopStart;
                ++passes;
            }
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

TEST(RealtimeItem, PrefetchesAtItsSpeedAndFurtherIfItIsFastAndOnBothSidesOfItsOffset)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    for (const auto& [speed, offset] : {std::pair{1.0, 20}, {2.0, 20}, {0.5, 20}, {1.0, -20}})
        host.RealtimeItem(host.Play(source), {.mSpeed = speed, .mOffset = offset})
            ->Prefetch({Frames(80), Frames(180)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{60, 140}, {120, 560}, {30, 70}, {60, 140}}))
        << "ahead and behind";
}

TEST(RealtimeItem, PrefetchesWhatItsOffsetReadsOnceTheLoopWrapsIt)
{
    Host host;
    host.mPrefetcher
        = {.mRanges = {}, .mLoopStart = Frames(100), .mLoopEnd = Frames(200), .mLoopActive = true};
    const auto source = Brel::MakeRef<Source>();
    const Generator track
        = host.ClipTrack({Place(host.RealtimeItem(host.Play(source), {.mOffset = 20}), -1000, 1000, 50)});

    // In the track's time: ahead, 200 to 210 are read at 100; behind, 85 to 100 at 185; the reach of 125 to 195
    // holds all but 100 to 105; nothing outside the loop wraps.
    for (const auto& [start, end] : {Span{170, 190}, {105, 125}, {125, 195}, {300, 310}})
        track->Prefetch({Frames(start), Frames(end)}, false);
    EXPECT_EQ(source->mPrefetches.Take(),
        (Spans{{100, 60}, {50, 10}, {35, 60}, {135, 15}, {55, 110}, {50, 5}, {230, 50}}));

    // A varispeed item scales it as it scales its reach.
    host.RealtimeItem(host.Play(source), {.mSpeed = 2, .mOffset = 20})
        ->Prefetch({Frames(170), Frames(190)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{300, 240}, {200, 40}}));

    host.mPrefetcher.mLoopActive = false;
    track->Prefetch({Frames(170), Frames(190)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{100, 60}}));
}

TEST(RealtimeItem, ATrackAnnouncesInEachPullWhatItsClipsReadThereRunningAheadAndAtTheWrap)
{
    // The host announces each block just before it pulls it. A clip that ends inside the loop is run ahead where
    // the last frames of a pass read its first; clips that start in the loop are run ahead before their places.
    // Each clip delays by its offset, so that it keeps a history and primes. Blocks of 50 frames start and end
    // where the clips do.
    for (const bool reverse : {false, true}) {
        for (const auto& [loopEnd, block] : {std::pair{7000.0, 64u}, {7000.45, 64u}, {7000.0, 50u}}) {
            SCOPED_TRACE(testing::Message()
                << "loop end " << loopEnd << ", block " << block << (reverse ? ", in reverse" : ""));
            Host host({.mStartFrame = 2900});
            host.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(3000),
                .mLoopEnd = Frames(1) * loopEnd,
                .mLoopActive = true,
                .mLoopDirection = reverse ? std::uint8_t{0} : Prefetcher::kLoopForwards};
            std::vector<InterfaceRef<Source>> sources;
            AudioTrackItemList items;
            for (const auto& [start, end, offset] :
                {std::tuple{0, 3100, 30}, {4000, 4100, 45}, {6900, 9000, 30}}) {
                sources.push_back(Brel::MakeRef<Source>());
                items.push_back(Place(
                    host.RealtimeItem(host.Play(sources.back()),
                        {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, offset))}, .mOffset = offset}),
                    start, end, start));
            }
            const Generator track = host.ClipTrack(items);
            const auto pass = static_cast<unsigned>(std::ceil(loopEnd - 3000));
            int unannounced = 0;
            for (int turn = 0; turn < 3; ++turn) {
                for (unsigned done = 0; done < pass; done += block) {
                    const unsigned frames = std::min(block, pass - done);
                    const std::int64_t start = reverse ? 3000 + pass - done - frames : 3000 + done;
                    track->Prefetch({Frames(start), Frames(start + frames)}, false);
                    Pull(track, start, frames, {.mReverse = reverse});
                    for (const auto& source : sources) {
                        const Spans announced = source->mPrefetches.Take();
                        for (const auto& [first, count] : source->mReads.Take()) {
                            for (std::int64_t frame = first; frame < first + count; ++frame) {
                                unannounced += std::ranges::none_of(announced, [&](const Span& inSpan) {
                                    return frame >= inSpan.first && frame < inSpan.first + inSpan.second;
                                });
                            }
                        }
                    }
                }
            }
            EXPECT_EQ(unannounced, 0);
        }
    }
}

} // namespace
} // namespace Cx::Testing
