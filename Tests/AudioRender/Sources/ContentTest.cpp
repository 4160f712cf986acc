/*
 * Checks the generators that sit between tracks and media: content, multicam and clip, which map
 * time and channels onto their inputs. Most tests let the source play its own position, so that a
 * wrong offset, rate or direction shows in the samples, or they look at the frames the source was
 * asked for. Clones are pulled beside their originals, since they have to keep the same mapping.
 * Unlike the offset of a leaf, which delays it, the offsets here are added to the time that is
 * read.
 */
#include "Support/ContractRecorder.h"
#include "Support/Host.h"

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;

constexpr FrameRate kHalfRate = FrameRate::FromFramesPerSecond(24000);

// An offset of 0 means that none is to be applied: 999 is passed with the flag off, so that using
// it by mistake would move the sound far away.
Generator Content(Host& ioHost, const Generator& inContent, std::int64_t inOffset,
    FrameRate inContentRate = kRate, const Unknown& inKey = {})
{
    return ioHost.Build(CreateAudioContentRenderer, inContentRate, inContent, inOffset != 0,
        Frames(inOffset ? inOffset : 999), kTime_Zero, inKey);
}

// The offset is applied even if it is 0, unlike in `Content`.
Generator Multicam(Host& ioHost, const AudioGeneratorList& inCameras, const Switch& inSelected,
    std::int64_t inOffset = 0, FrameRate inContentRate = kRate)
{
    return ioHost.Build(CreateAudioContentMulticamRenderer, inContentRate, inCameras, inSelected, true,
        Frames(inOffset), kTime_Zero);
}

// A channel map goes from the clip's channel to the source's, so {0, 1} puts the source's channel
// 1 on output 0. A ratio of 1 leaves the conversion of the offset to the frame rates, and another
// value replaces it.
Generator Clip(Host& ioHost, const AudioClipSourceMap& inSources, unsigned inNumChannels = 2,
    std::int64_t inOffset = 0, float inGain = 1.0f, double inRatio = 1.0)
{
    return ioHost.Build(
        CreateAudioClipRenderer, inSources, Layout(inNumChannels), Frames(inOffset), inGain, inRatio);
}

/// An item whose effect delays by `inLatency`, made up for by its offset, so that it is exact only once primed.
Generator Delayed(Host& ioHost, Signal inSignal, int inLatency = 8)
{
    // With 8 frames of latency, frame 100 reads source frame 108 and gives what went in 8 frames
    // before, which is 100. Unless those 8 frames were fed first, the start is wrong.
    return ioHost.RealtimeItem(ioHost.Play(2, std::move(inSignal)),
        {.mEffects = {ioHost.Filter(Brel::MakeRef<Effect>(1.0f, inLatency))}, .mOffset = inLatency});
}

TEST(Content, IsSilentWhereItMapsBeforeTimeZero)
{
    // The source has sound before time zero, which must not be heard.
    Host host;
    const Generator early = host.Play();
    InterfaceRef<IOffsetablePreview>(early)->AddOffset(Frames(-50));

    for (const Generator& content : {Content(host, early, -20), Multicam(host, {early}, MakeSwitch(), -20)}) {
        // The content maps frame 20 to time zero, where the source has reached its frame 50. A
        // block of 12 from 0 lies before that, one from 8 ends just there, one from 13 crosses it
        // after 7 frames, and one from 20 starts on it.
        for (const int start : {0, 8, 13, 20}) {
            EXPECT_TRUE(Holds(Pull(content, start, 12), From(start - 20, Started(From(50))))) << start;
            EXPECT_TRUE(
                Holds(Pull(content, start, 12, {.mReverse = true}), BackFrom(start - 8, Started(From(50)))))
                << start;
        }
    }
}

TEST(Content, ReadsNothingForABlockThatEndsAtTimeZeroWhereAMulticamReadsNoFrames)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const Generator leaf = host.Play(source);
    const std::pair<Generator, Spans> cases[] = {
        {Content(host, leaf, -20), {}},
        {Multicam(host, {leaf}, MakeSwitch(), -20), {{0, 0}}},
    };
    for (const auto& [content, reads] : cases) {
        // Frames 12 to 20 map to -8 to 0, so the block touches time zero without reaching past it.
        EXPECT_TRUE(Holds(Pull(content, 12, 8), kSilence));
        EXPECT_EQ(source->mReads.Take(), reads);
    }
}

TEST(Content, BetweenFramesIsReadAtTheSameTimesWhereverTheBlocksAreCut)
{
    // The item on top reads the content between frames, and the item below keeps in step with the time at
    // which it is first read: a cut near time zero must not move that time by a fraction of a frame.
    for (const bool isMulticam : {false, true}) {
        // Each run builds its own host and graph, because the items keep their place from one pull
        // to the next.
        const auto play = [&](unsigned inBlock) {
            Host host;
            const Generator track = host.ClipTrack(host.RealtimeItem(host.Play(), {.mSpeed = 1.6}));
            const Generator content
                = isMulticam ? Multicam(host, {track}, MakeSwitch()) : Content(host, track, 0);
            const Generator item
                = host.RealtimeItem(Clip(host, {{content, {{0, 0}, {1, 1}}}}), {.mSpeed = 0.96});
            // Blocks of 3 from -10 are cut at -1 and 2, on either side of time zero, while blocks
            // of 64 are not cut before 54. The samples must agree exactly.
            return SamplesOf(Pull(item, -10, 120, {.mBlocks = {inBlock}}));
        };
        EXPECT_EQ(play(3), play(64)) << isMulticam;
    }
}

TEST(Content, ScalesTimeAndThenShiftsIt)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const Generator leaf = host.Play(source);
    for (const Generator& content :
        {Content(host, leaf, 7, kHalfRate), Multicam(host, {leaf}, MakeSwitch(), 7, kHalfRate)->Clone()}) {
        // Frame 100 is 50 at half the rate, and the shift of 7 gives 57; shifting first would give
        // 53.5. The prefetch up to 140 ends at 77 in the same way, which makes 20 frames.
        Pull(content, 100, 8);
        content->Prefetch({Frames(100), Frames(140)}, false);
        EXPECT_EQ(source->mReads.Take(), (Spans{{57, 8}}));
        EXPECT_EQ(source->mPrefetches.Take(), (Spans{{57, 20}}));
    }
    EXPECT_TRUE(Holds(Pull(Content(host, leaf, 0), 5, 8), From(5)))
        << "The offset applies only if asked for.";
}

TEST(Content, IsSharedByKeyAndRates)
{
    Host host;
    const auto key = Brel::MakeRef<Key>();
    const Generator content = Content(host, host.Play(), 0, kRate, key);
    // The key decides even though the input and the offset differ, and the first content is
    // returned unchanged. Another content rate makes another object, and so does the lack of a
    // key.
    EXPECT_EQ(Content(host, host.Play(), 5, kRate, key), content);
    EXPECT_EQ(content->Clone(), content);
    EXPECT_NE(Content(host, host.Play(), 0, kHalfRate, key), content);
    EXPECT_NE(Content(host, host.Play(), 0), Content(host, host.Play(), 0));
}

TEST(Content, LeavesItsNeighboursAloneWhenItIsPulledAtAnotherWidth)
{
    Host host;
    const Generator track = host.ClipTrack(host.Play());
    // The content is pulled with one channel, after which the stereo track on the same host must
    // still give both.
    Pull(Content(host, host.Play(), -4), 0, 8, {.mNumChannels = 1});
    EXPECT_TRUE(Holds(Pull(track, 0, 8), Position));
}

TEST(Content, AndTransitionsLeaveRoomForAPannerThatWidensBelowThem)
{
    Host host;
    // A mono source panned fully right has its sound on channel 1 only, so it needs two channels
    // although the clip above has one. The clip takes channel 1, and would get nothing if the
    // generators between them passed down a buffer as narrow as its own.
    const Generator right
        = host.RealtimeItem(host.Play(1), {.mPanner = host.Pan(kPanProcessorType_MonoToStereo, {Fixed(1)})});
    const Generator fade = host.Build(CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(), right,
        right, kTime_Zero, kTime_Zero, kTime_Zero, kTime_Zero);
    for (const Generator& mono :
        {Content(host, right, 0), Multicam(host, {host.Play(1), right}, MakeSwitch(1)), fade})
        EXPECT_TRUE(Holds(Pull(Clip(host, {{mono, {{0, 1}}}}, 1), 0, 8), Position));
}

TEST(Multicam, FollowsTheHostsSwitchOnlyWhereLive)
{
    for (const bool realtime : {false, true}) {
        Host host({.mRealtime = realtime});
        const auto unseen = Brel::MakeRef<Source>(6);
        const Switch selected = MakeSwitch(0);
        const Generator multicam = Multicam(
            host, {host.Play(2, Constant(10)), host.Play(2, Constant(11)), host.Play(unseen)}, selected);
        // Cloned while camera 0 is selected. The clone must stay with that camera whatever the
        // switch does later, even on a live host.
        const Generator clone = multicam->Clone();

        // Camera 1 plays 11, while 3 and -1 name no camera and give silence. Where the host is not
        // live, the choice made at the start holds and 10 is heard throughout.
        for (const auto& [camera, live] : {std::pair{1, 11.0f}, {3, 0.0f}, {-1, 0.0f}}) {
            selected->Set(camera);
            EXPECT_TRUE(Holds(Pull(multicam, 0, 8), Constant(realtime ? live : 10)));
            EXPECT_TRUE(Holds(Pull(clone, 0, 8), Constant(10)));
        }
        // No camera is selected validly by now, yet the prefetch must still reach one that was
        // never shown, so that a later switch finds it ready.
        multicam->Prefetch({kTime_Zero, Frames(8)}, false);
        EXPECT_EQ(unseen->mPrefetches.Take(), (Spans{{0, 8}}));
        EXPECT_EQ(unseen->mReads.Take(), Spans());
    }
}

TEST(Multicam, AndClipsAreStatefulIfAnyInputIsAndPrerollThemAll)
{
    // Preroll fills the effects of what is first heard at the start, which is frame 100.
    Host host({.mStartFrame = 100});
    using Build = std::function<Generator(const Generator&, const Generator&)>;
    const Build builds[] = {
        [&](const Generator& inFirst, const Generator& inSecond) {
            return Multicam(host, {inFirst, inSecond}, MakeSwitch(1));
        },
        [&](const Generator& inFirst, const Generator& inSecond) {
            return Clip(host, {{inFirst, {{0, 0}}}, {inSecond, {{1, 1}}}});
        },
    };
    for (const Build& build : builds) {
        EXPECT_FALSE(build(host.Play(), host.Play())->IsStateful());
        // Only the second input has an effect with latency, so looking at the first alone would
        // miss the state. Without the preroll, its first 8 frames from 100 on would be wrong.
        const Generator stateful = build(host.Play(), Delayed(host, Position));
        EXPECT_TRUE(stateful->IsStateful());
        stateful->Preroll();
        EXPECT_TRUE(Holds(Pull(stateful, 100, 16), From(100)));
    }
}

TEST(Multicam, IsRefusedWithoutCameras)
{
    Host host;
    const ContractRecorder recorder;
    Generator multicam;
    EXPECT_EQ(CreateAudioContentMulticamRenderer(
                  host.mContext, kRate, kRate, {}, MakeSwitch(), false, {}, {}, &multicam),
        kResult_Unsupported);
    EXPECT_EQ(recorder.Describe(),
        std::vector<std::string>{"Cx::AudioContentMulticamRenderer::Init:89 !inCameras.empty()"});
}

TEST(Clip, RoutesChannelsOfItsSources)
{
    Host host;
    const auto source = [&](unsigned inNumChannels, float inFirst) {
        return host.Play(inNumChannels, [=](unsigned inChannel, auto) { return inFirst + inChannel; });
    };
    const Generator monoPannedLeft = host.MixTrack(
        source(1, 5), {.mPanner = host.Pan(kPanProcessorType_MonoToStereo, {Fixed(0)}), .mNumChannels = 1});
    // In the fourth row, output 0 takes channel 5 with the value 6, output 1 asks for a channel 6
    // that does not exist, and output 2 is beyond the clip. Numbers of 2^32 and more must not be
    // cut to 32 bits, where they would become valid channels. In the last row the source's panner
    // has silenced channel 1, so swapping gives {0, 5}.
    const std::pair<AudioClipSourceMap, std::array<float, 2>> cases[] = {
        {{{source(1, 1), {{0, 0}}}, {source(1, 2), {{1, 0}}}}, {1, 2}},
        {{{source(2, 1), {{0, 1}, {1, 0}}}}, {2, 1}},
        {{{source(1, 1), {{0, 0}, {1, 0}}}}, {1, 1}},
        {{{source(6, 1), {{0, 5}, {1, 6}, {2, 0}}}}, {6, 0}},
        {{{source(2, 1), {{0, 1ull << 32}, {(1ull << 32) + 1, 0}}}}, {0, 0}},
        {{{source(1, 1), {{0, 0}}}, {nullptr, {{1, 0}}}}, {1, 0}},
        {{{monoPannedLeft, {{0, 1}, {1, 0}}}}, {0, 5}},
    };
    for (const auto& [sources, expected] : cases) {
        const Signal signal
            = [&expected = expected](unsigned inChannel, auto) { return expected[inChannel]; };
        EXPECT_TRUE(Holds(Pull(Clip(host, sources), 0, 8), signal));
        EXPECT_TRUE(Holds(Pull(Clip(host, sources)->Clone(), 0, 8), signal));
    }
    EXPECT_TRUE(Pull(Clip(host, {{source(32, 1), {{31, 1ull << 32}, {1ull << 32, 0}}}}, 32), 0, 8).IsZero())
        << "Channels beyond the 32 that a buffer can have are none of them.";
}

TEST(Clip, AppliesItsOffsetAndGain)
{
    Host host;
    const AudioClipChannelMap straight{{0, 0}, {1, 1}};
    const Generator clip = Clip(host, {{host.Play(), straight}}, 2, -10, 0.5f);
    // Frames 5 to 17 map to -5 to 7. Played backwards they start from 7 and turn silent once they
    // get below zero.
    EXPECT_TRUE(Holds(Pull(clip, 5, 12, {.mReverse = true}), BackFrom(7, Started(Scaled(0.5f)))));
    EXPECT_TRUE(Pull(clip, 0, 10).IsZero());
    EXPECT_TRUE(Pull(Clip(host, {{host.Play(1), {{0, 0}, {1, 0}}}}, 2, -10, 0.5f), 0, 10).IsZero())
        << "A narrow source that is silent leaves the clip flagged silent.";

    // The ratio scales the offset and not the speed: 10 times 3 starts at 30, and the frames then
    // follow one by one.
    EXPECT_TRUE(Holds(Pull(Clip(host, {{host.Play(), straight}}, 2, 10, 1.0f, 3.0), 0, 8), From(30)));
    const Generator slow = Create<IAudioGenerator>(CreateAudioSourceRenderer, host.mContext, kHalfRate,
        Brel::MakeRef<Source>(), Vq::kAudioChannelType_Stereo, kAllChannels, 0.0, nullptr);
    EXPECT_TRUE(Holds(Pull(Clip(host, {{slow, straight}}, 2, 10), 0, 8), From(5)));
    EXPECT_TRUE(Holds(Pull(Clip(host, {{slow, straight}}, 2, 10, 1.0f, 3.0), 0, 8), From(30)))
        << "A ratio given holds whatever the rates.";
}

TEST(Clip, ItsCloneLetsTheSameSourceWinASharedChannel)
{
    Host host;
    AudioClipSourceMap sources;
    // All eight feed one channel, which the last source in the map's order wins. Those with a key
    // are their own clones and the others become new objects, so sorting the clones afresh could
    // put another one last.
    for (int i = 0; i < 8; ++i)
        sources[host.Play(
            Brel::MakeRef<Source>(1, Constant(i)), kAllChannels, i % 2 ? Brel::MakeRef<Key>() : nullptr)]
            = {{0, 0}};
    const Generator clip = Clip(host, sources, 1);
    EXPECT_EQ(SamplesOf(Pull(clip, 0, 1)), SamplesOf(Pull(sources.rbegin()->first, 0, 1)));
    EXPECT_EQ(SamplesOf(Pull(clip->Clone(), 0, 1)), SamplesOf(Pull(clip, 0, 1)));
}

TEST(Clip, CannotBeClonedOverAOneWayStream)
{
    Host host({.mRealtime = false});
    // Speed 2 makes a one-way stream here, which yields no clone. The clip must throw instead of
    // returning a copy that lacks this source.
    EXPECT_THROW(Clip(host, {{host.TimeAlteredItem(host.Play(), {.mSpeed = 2}), {{0, 0}}}})->Clone(),
        Brel::NullInterfaceException);
}

TEST(PendingPrefetches, ReachEachSourceOnceAndStayPendingEvenAfterAnException)
{
    Host host;
    bool fails = false;
    const auto source = Brel::MakeRef<Source>(
        2, [&](auto, auto) { return fails ? throw std::runtime_error("lost") : 0.0f; });
    host.mPrefetcher.mPending = true;
    host.mPrefetcher.mRanges = {{Frames(10), Frames(20)}};

    const Generator clip = Clip(host, {{host.Play(source), {{0, 0}}}}, 2, 3);
    // The second graph puts an item and a track above the clip, and the source must still be asked
    // only once. The offset of 3 turns the range from 10 to 20 into 13 to 23.
    for (const Generator& top : {clip, host.ClipTrack(host.RealtimeItem(clip))}) {
        fails = false;
        Pull(top, 0, 8);
        EXPECT_EQ(source->mPrefetches.Take(), (Spans{{13, 10}}));
        fails = true;
        EXPECT_THROW(Pull(top, 0, 8), std::runtime_error);
        // A failing read must not mark the ranges as served, or the next pull would not ask for
        // them.
        EXPECT_TRUE(host.mPrefetcher.mPending);
        // Drops what the failed pull asked for, which would otherwise be counted in the next
        // round.
        source->mPrefetches.Take();
    }
}

} // namespace
} // namespace Cx::Testing
