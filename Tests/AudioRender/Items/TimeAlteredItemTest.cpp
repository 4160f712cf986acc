#include "Support/ContractRecorder.h"
#include "Support/Host.h"

#include <algorithm>
#include <cmath>

namespace Cx::Testing {
namespace {

constexpr HostOptions kExport{.mMaxBlock = 512, .mRealtime = false, .mInterval = 100};

TEST(TimeAlteredItem, MovesThePitchOnlyByWhatTheTimeScalerLeaves)
{
    struct Case {
        double mSpeed, mTimeScalerSpeed, mHertz;
    };
    for (const Case& test :
        {Case{2, 0, 880}, {1, 0, 440}, {0.1, 0, 44}, {2, 2, 440}, {0.5, 0.5, 440}, {2, 1.25, 704}}) {
        Host host(kExport);
        const auto source = Brel::MakeRef<Source>(1, Sine(440, 0.25));
        const Generator item = host.TimeAlteredItem(host.Play(source),
            {.mPanner = host.Pan(kPanProcessorType_MonoToStereo, {Fixed(1)}), .mSpeed = test.mSpeed},
            {.mTimeScalerSpeed = test.mTimeScalerSpeed});
        const Generator track = host.ClipTrack(host.RealtimeItem(item, {.mPanner = host.PassThrough()}));

        const AudioBuffer out = Pull(track, 0, 40000, {.mBlocks = {512, 300}});
        const SineFit fit = FitSine(std::span(out[1], 40000).last(8192), test.mHertz);
        EXPECT_NEAR(fit.mAmplitude, 0.25, 0.02) << test.mSpeed << " of which " << test.mTimeScalerSpeed;
        EXPECT_GT(fit.mSignalToNoise, 35) << test.mSpeed << " of which " << test.mTimeScalerSpeed;
        EXPECT_EQ(SamplesOf(out, 0), std::vector<float>(40000));

        std::int64_t next = 0;
        for (const auto& [first, frames] : source->mReads.Take()) {
            EXPECT_EQ(std::exchange(next, first + frames), first);
            EXPECT_LE(frames, 512);
        }
    }
}

TEST(TimeAlteredItem, ChangesTheDuration)
{
    // A burst of 20000 frames.
    const Signal burst = [](unsigned inChannel, auto inFrame) {
        return inFrame < 20000 ? Sine(440)(inChannel, inFrame) : 0;
    };
    for (const double timeScalerSpeed : {0.0, 2.0, 1.25}) {
        Host host(kExport);
        const auto out
            = SamplesOf(Pull(host.TimeAlteredItem(host.Play(1, burst), {.mSpeed = 2}, {timeScalerSpeed}), 0,
                20000, {.mBlocks = {512}}));
        const auto lastLoud
            = std::find_if(out.rbegin(), out.rend(), [](float inSample) { return inSample > 0.25f; });
        EXPECT_NEAR(out.rend() - lastLoud, 10000, 700) << timeScalerSpeed;
    }
}

TEST(TimeAlteredItem, HasRoomForTheLargestRequest)
{
    // Short of room, the resampler would hear silence in place of the input that it misses.
    for (const auto& [speed, timeScalerSpeed] : {std::pair{8.0, 0.0}, {10.0, 0.0}, {10.0, 0.7}}) {
        Host host({.mMaxBlock = 8192, .mRealtime = false});
        const Generator item
            = host.TimeAlteredItem(host.Play(1, Sine(100, 0.25)), {.mSpeed = speed}, {timeScalerSpeed});
        const auto out = SamplesOf(Pull(item, 0, 3 * 8192, {.mBlocks = {8192}}));
        EXPECT_GT(FitSine(std::span(out).subspan(6000), 100 * speed / (timeScalerSpeed ? timeScalerSpeed : 1))
                      .mSignalToNoise,
            20)
            << speed;
    }
}

TEST(TimeAlteredItem, HasRoomForTheResamplersRequestBelowTheTimeScaler)
{
    // A context of larger blocks has room to spare for the same pull, and so reads all that is asked for.
    const auto countFramesRead = [](unsigned inMaxBlock) {
        Host host({.mMaxBlock = inMaxBlock, .mRealtime = false});
        std::int64_t frames = 0;
        const Signal counted = [&](auto, auto) { return ++frames, 0.0f; };
        Pull(host.TimeAlteredItem(host.Play(1, counted), {.mSpeed = 10}, {0.63}), 0, 512);
        return frames;
    };
    EXPECT_EQ(countFramesRead(512), countFramesRead(8192));
}

TEST(TimeAlteredItem, PlaysAReversedClipFromItsEndIntoSilence)
{
    // At speed 1 the sinc resampler only scales, by a little less than 1, and its first output is its input's
    // frame 1. A frame out of place is off by 1/20000, which is fifty times what is allowed.
    Host host(kExport);
    const Signal rising = [](auto, auto inFrame) { return inFrame / 20000.0f + 0.25f; };
    const Generator item
        = host.TimeAlteredItem(host.Play(1, rising), {}, {.mReversed = true, .mClipEnd = 10000});
    const AudioBuffer out = Pull(item, 0, 12000, {.mBlocks = {512}});

    const Signal backwards = BackFrom(9999, Started(rising));
    const float gain = out[0][0] / backwards(0, 0);
    EXPECT_NEAR(gain, 1.0f, 0.001f);
    EXPECT_TRUE(Holds(out, Scaled(gain, backwards), 1e-6f));
}

TEST(TimeAlteredItem, ReadsABlockAgainThatTheHostCutShortWithAnException)
{
    // The source throws once, at its first read past a frame. The stream then goes on as if the failed pull had
    // never been, forwards and in a reversed clip, with and without the time scaler.
    for (const bool reversed : {false, true}) {
        for (const double timeScalerSpeed : {0.0, 1.0}) {
            const auto play = [&](bool inThrows) {
                Host host(kExport);
                bool armed = inThrows;
                const Signal rising = [&](auto, std::int64_t inFrame) {
                    if (armed && (reversed ? inFrame < 60000 : inFrame >= 40000)) {
                        armed = false;
                        throw std::runtime_error("lost");
                    }
                    return inFrame / 200000.0f + 0.25f;
                };
                const Generator item = host.TimeAlteredItem(host.Play(1, rising), {},
                    {.mTimeScalerSpeed = timeScalerSpeed, .mReversed = reversed, .mClipEnd = 100000});
                std::vector<float> out;
                while (out.size() < 100 * 512) {
                    try {
                        const std::vector<float> block = SamplesOf(Pull(item, 0, 512));
                        out.insert(out.end(), block.begin(), block.end());
                    } catch (const std::runtime_error&) {
                        EXPECT_TRUE(inThrows);
                    }
                }
                EXPECT_FALSE(armed);
                return out;
            };
            EXPECT_EQ(play(true), play(false))
                << (reversed ? "reversed" : "forwards") << ", time scaler " << timeScalerSpeed;
        }
    }
}

TEST(TimeAlteredItem, StartsEarlyOnceAndThenIgnoresTheTime)
{
    Host host(kExport);
    const auto source = Brel::MakeRef<Source>();
    const Generator leaf = host.Play(source);
    InterfaceRef<IOffsetablePreview>(leaf)->AddOffset(Frames(-5000));
    const Generator item = host.TimeAlteredItem(leaf, {.mSpeed = 2, .mOffset = -30});
    for (const int time : {-70, -900, 12345})
        Pull(item, time, 512);

    std::int64_t next = 5000 - 200;
    for (const auto& [first, frames] : source->mReads.Take())
        EXPECT_EQ(std::exchange(next, first + frames), first);
}

TEST(TimeAlteredItem, RunsItsAutomationAtTheTimeScalersSpeed)
{
    Host host(kExport);
    const auto gain = Fixed(1);
    const Generator item = host.TimeAlteredItem(
        host.Play(), {.mEffects = {host.Fader({gain})}, .mSpeed = 2}, {.mTimeScalerSpeed = 1});
    Pull(item, 0, 512);
    const auto evaluations = gain->mClones.at(0)->mEvaluations.Take();
    ASSERT_GT(evaluations.size(), 20u);
    for (std::size_t i = 0; i < evaluations.size(); ++i)
        EXPECT_EQ(evaluations[i], static_cast<std::int64_t>(i) * 50);
}

TEST(TimeAlteredItem, KeepsItsAutomationInStepWithTheSourceWhereverTheBlocksAreCut)
{
    // At 2 over 1.3 an interval of 1000 source frames is 650 frames of automation. A block's source frames
    // mostly do not divide into whole frames of automation, and the fractions must not be lost between blocks.
    // A reversed clip steps back from its end in the same way, each interval from its first frame played.
    constexpr std::int64_t kClipEnd = 200'000;
    for (const bool reversed : {false, true}) {
        for (const unsigned block : {512u, 300u, 37u}) {
            Host host({.mMaxBlock = 512, .mRealtime = false, .mInterval = 1000});
            const auto gain = Fixed(1);
            const Generator item
                = host.TimeAlteredItem(host.Play(), {.mEffects = {host.Fader({gain})}, .mSpeed = 2},
                    {.mTimeScalerSpeed = 1.3, .mReversed = reversed, .mClipEnd = kClipEnd});
            Pull(item, 0, 70000, {.mBlocks = {block}});
            const auto evaluations = gain->mClones.at(0)->mEvaluations.Take();
            ASSERT_GT(evaluations.size(), 100u);
            for (std::size_t i = 0; i < evaluations.size(); ++i) {
                const auto step = static_cast<std::int64_t>(i) * 650;
                ASSERT_EQ(evaluations[i], reversed ? kClipEnd - step : step)
                    << (reversed ? "reversed, " : "") << "blocks of " << block << ", interval " << i;
            }
        }
    }
}

TEST(TimeAlteredItem, RunsItsAutomationBackwardsInAReversePull)
{
    // One block of the stream, of as many frames as the resampler takes: from the clip's start, or up to its
    // end if it plays reversed. The automation goes through the block as its source frames are played: back
    // from the block's late end, an interval a time, in a reverse pull or in a reversed clip, but not in both.
    constexpr std::int64_t kClipEnd = 100'000;
    for (const bool reversedClip : {false, true}) {
        for (const bool reversePull : {false, true}) {
            Host host(kExport);
            const auto source = Brel::MakeRef<Source>();
            const auto gain = Fixed(1);
            const Generator item = host.TimeAlteredItem(host.Play(source), {.mEffects = {host.Fader({gain})}},
                {.mReversed = reversedClip, .mClipEnd = kClipEnd});
            Pull(item, 0, 300, {.mReverse = reversePull});

            std::int64_t frames = 0;
            for (const auto& [first, read] : source->mReads.Take())
                frames += read;
            const bool backwards = reversedClip != reversePull;
            const std::int64_t step = backwards ? -std::int64_t{kExport.mInterval} : kExport.mInterval;
            std::int64_t time = (reversedClip ? kClipEnd - frames : 0) + (backwards ? frames : 0);
            std::vector<std::int64_t> expected;
            for (std::int64_t done = 0; done < frames; done += kExport.mInterval, time += step)
                expected.push_back(time);
            EXPECT_EQ(gain->mClones.at(0)->mEvaluations.Take(), expected)
                << (reversedClip ? "reversed clip, " : "clip, ") << (reversePull ? "reverse pull" : "pull");
        }
    }
}

TEST(TimeAlteredItem, PlaysAReversedClipBackOverTheSourceAndTheAutomationOfItsForwardPlay)
{
    // A clip that plays for 100000 frames. Its end is a time of its automation, which runs at the time scaler's
    // speed; its source runs at the clip's speed. Forwards it reads on from source frame 0, reversed back from
    // where forward play ends, and either way a source frame has the automation that forward play gives it:
    // its frame over the ratio of the two speeds.
    struct Case {
        double mSpeed, mTimeScalerSpeed, mAutomationSpeed;
    };
    constexpr std::int64_t kLength = 100'000;
    for (const Case& test :
        {Case{0.5, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {2, 2, 0}, {0.8, 0.8, 0}, {2, 1.3, 0}}) {
        const double automationSpeed = test.mTimeScalerSpeed ? test.mTimeScalerSpeed
            : test.mAutomationSpeed                          ? test.mAutomationSpeed
                                                             : test.mSpeed;
        const double ratio = test.mSpeed / automationSpeed;
        for (const bool reversed : {false, true}) {
            Host host(kExport);
            const auto source = Brel::MakeRef<Source>();
            const auto gain = Fixed(1);
            const Generator item = host.TimeAlteredItem(host.Play(source),
                {.mEffects = {host.Fader({gain})}, .mSpeed = test.mSpeed},
                {.mTimeScalerSpeed = test.mTimeScalerSpeed,
                    .mAutomationSpeed = test.mAutomationSpeed,
                    .mReversed = reversed,
                    .mClipEnd = std::llround(kLength * automationSpeed)});
            const auto where = testing::Message()
                << test.mSpeed << " of which " << test.mTimeScalerSpeed << " scaled, automation at "
                << automationSpeed << (reversed ? ", reversed" : "");
            for (int block = 0; block < 40; ++block) {
                Pull(item, 0, 512);
                // The resampler may have what it needs from the block before.
                const auto reads = source->mReads.Take();
                const auto evaluations = gain->mClones.at(0)->mEvaluations.Take();
                ASSERT_EQ(reads.empty(), evaluations.empty()) << where << ", block " << block;
                if (reads.empty())
                    continue;
                const std::int64_t first = reads.front().first;
                const std::int64_t end = reads.back().first + reads.back().second;
                if (block == 0) {
                    EXPECT_EQ(reversed ? end : first, reversed ? std::llround(kLength * test.mSpeed) : 0)
                        << where;
                }

                const auto [earliest, latest] = std::minmax_element(evaluations.begin(), evaluations.end());
                if (*earliest < std::floor(first / ratio) - 1 || *latest > std::ceil(end / ratio) + 1) {
                    ADD_FAILURE() << where << ": block " << block << " reads " << first << " to " << end
                                  << " and evaluates from " << *earliest << " to " << *latest;
                    break;
                }
            }
        }
    }
}

TEST(TimeAlteredItem, IsSilentAtASpeedOutOfRange)
{
    Host host(kExport);
    for (const double speed : {0.099, 10.01, -1.0, double{kPoison}}) {
        const AudioBuffer out = Pull(host.TimeAlteredItem(host.Play(6), {.mSpeed = speed}), 0, 8);
        EXPECT_TRUE(out.IsZero());
        EXPECT_EQ(out.GetNumChannels(), 6u);
    }
}

TEST(TimeAlteredItem, IsReportedInARealtimeContextAndNeedsAFactoryToScale)
{
    Host host;
    const ContractRecorder recorder;
    EXPECT_FALSE(host.TimeAlteredItem(host.Play(), {.mSpeed = 2})->Clone());
    EXPECT_EQ(recorder.Describe(),
        std::vector<std::string>{
            "Cx::TimeAlteredAudioClipTrackItemRenderer::Init:135 GetIsRealtime() == false"});
    EXPECT_EQ(recorder.GetReports().at(0).mCode, 26);

    const auto factory = GetAudioTimeScalerFactory();
    SetAudioTimeScalerFactory(nullptr);
    EXPECT_THROW(host.TimeAlteredItem(host.Play(), {.mSpeed = 2}, {2.0}), Brel::NullInterfaceException);
    SetAudioTimeScalerFactory(factory);
}

} // namespace
} // namespace Cx::Testing
