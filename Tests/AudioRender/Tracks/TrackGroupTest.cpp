/*
 * Builds groups of tracks, buses and plain generators on a test host, pulls them, and compares the
 * sound, or the reads that reached the sources, with what is expected. The last track of a group
 * is its output: it gathers the others, by reference or by key, from what they rendered for the
 * same pull. Delays and offsets are given to a track by its group, so a track can be tried again
 * in another group. The long loop tests build on `PlayCut` and `PlayLoop`, which pull as a looping
 * host would after a lead-in that is thrown away.
 */
#include "Support/ContractRecorder.h"
#include "Support/Host.h"

#include <cmath>

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;
using Lines = std::vector<std::string>;

// The last bus is what is heard. The keyed track gives 1 and the direct one 2; the first bus
// doubles their sum to 6; the last adds 6, 1 and its own 8 to make 15.
TEST(TrackGroup, SumsTracksBusesAndPlainGenerators)
{
    Host host;
    const auto key = Brel::MakeRef<Key>();
    const auto source = Brel::MakeRef<Source>();
    const Generator byKey = host.ClipTrack(host.Play(source), {.mKey = key});
    const Generator direct = host.ClipTrack(host.Play(2, Scaled(2)));
    const Generator bus = host.Bus({key, direct}, {.mProcessors = {host.Fader({Fixed(2)})}});
    const Generator group
        = host.Group({{byKey}, {direct}, {bus}, {host.Bus({bus, key, host.Play(2, Scaled(8))})}});

    EXPECT_TRUE(Holds(Pull(group, 0, 100, {.mBlocks = {64, 3}}), Scaled(15)));
    EXPECT_TRUE(
        Holds(Pull(group, 0, 100, {.mReverse = true, .mBlocks = {64, 3}}), BackFrom(100, Scaled(15))));
    // Blocks of 64, 3 and the remaining 33 frames make three reads forwards and three in reverse,
    // though two buses take the track by its key.
    EXPECT_EQ(source->mReads.Take().size(), 6u) << "A track is rendered once, however many buses it feeds.";
}

TEST(TrackGroup, ShiftsItsTracksAndWrapsAllButTheLastAtTheTopLoop)
{
    // Track 0 is cached and read 5 frames ahead, or behind in reverse; the last is read 7 frames so. Only the
    // track whose read wraps is cut: the last renders the pull once.
    struct Case {
        const char* mWhat;
        bool mNested, mReverse;
        std::int64_t mPulled;
        // What track 0 reads comes first, piece by piece in the order of play, and then the read
        // of the last track.
        Spans mReads;
    };
    // From 194 an offset of 5 reads 199 to 203: frame 199 is inside the loop, and the three from
    // 200 on move back to 100. In reverse from 103 the read is 98 to 102, of which 100 and 101 are
    // played first, and 98 and 99 then come from 198.
    const Case cases[] = {
        {"ahead, out past the end for the last frames", false, false, 194, {{199, 1}, {100, 3}, {201, 4}}},
        {"ahead, out past the end", false, false, 195, {{100, 4}, {202, 4}}},
        {"ahead, outside the loop", false, false, 400, {{405, 4}, {407, 4}}},
        {"behind, outside the loop", false, true, 96, {{91, 4}, {89, 4}}},
        {"behind, out before the start", false, true, 100, {{195, 4}, {93, 4}}},
        {"behind, out for the first frames", false, true, 103, {{100, 2}, {198, 2}, {96, 4}}},
        {"nested", true, false, 195, {{200, 4}, {202, 4}}},
    };
    for (const Case& test : cases) {
        // The reads must be the same for both values: which way an offset points follows from the
        // pull, and not from the direction that the prefetcher states.
        for (const std::uint8_t direction : {Prefetcher::kLoopForwards, std::uint8_t{0}}) {
            SCOPED_TRACE(test.mWhat);
            Host host;
            host.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(100),
                .mLoopEnd = Frames(200),
                .mLoopActive = true,
                .mLoopDirection = direction};
            // Has to come before the group is built, so that the group belongs to a level below
            // the top, where offsets do not wrap.
            if (test.mNested)
                host.mContext->DescendIteration();
            const auto source = Brel::MakeRef<Source>();
            const Generator group
                = host.Group({{host.ClipTrack(host.Play(source)), {0}, 5}, {host.Play(source), {}, 7}});

            Pull(group, test.mPulled, 4, {.mReverse = test.mReverse});
            EXPECT_EQ(source->mReads.Take(), test.mReads);
            // Either way, and what track 0 reads once wrapped: 200 to 205 are read at 100, and 95 to 100 at 195.
            group->Prefetch({Frames(195), Frames(205)}, false);
            group->Prefetch({Frames(100), Frames(110)}, false);
            // A range is widened by the offset at both ends: 195 to 205 becomes 190 to 210 for
            // track 0, and 188 to 212 for the last. The wrapped piece is asked for besides, and
            // not instead. The last track has none, and neither has a nested group.
            const Spans wrapped = test.mNested
                ? Spans{{190, 20}, {188, 24}, {95, 20}, {93, 24}}
                : Spans{{190, 20}, {100, 5}, {188, 24}, {95, 20}, {195, 5}, {93, 24}};
            EXPECT_EQ(source->mPrefetches.Take(), wrapped);
        }
    }
}

TEST(TrackGroup, PassesPendingRangesOnOnceInAPullThatItCuts)
{
    Host host;
    host.mPrefetcher = {.mPending = true,
        .mRanges = {{Frames(0), Frames(300)}},
        .mLoopStart = Frames(100),
        .mLoopEnd = Frames(200),
        .mLoopActive = true};
    const auto source = Brel::MakeRef<Source>();
    // The empty bus is there so that the clip track is not the last, which would not be wrapped.
    // At 194 its read is then cut into frame 199 and the frames from 100.
    const Generator group = host.Group({{host.ClipTrack(host.Play(source)), {0}, 5}, {host.Bus({})}});
    Pull(group, 194, 4);
    EXPECT_EQ(source->mReads.Take().size(), 2u);
    EXPECT_EQ(source->mPrefetches.Take().size(), 1u);
    // The flag belongs to the host: passing the ranges on must leave it set.
    EXPECT_TRUE(host.mPrefetcher.mPending);
}

TEST(TrackGroup, PrerollsItsLongestOffsetOnlyWhenNested)
{
    Host host({.mStartFrame = 1000});
    const auto source = Brel::MakeRef<Source>();
    const auto build = [&] {
        // The offset of 100 is on the silent bus, while the reads are those of the other track:
        // the longest offset in the group decides how far back all of its tracks are run.
        return host.Group({{host.ClipTrack(host.Play(source))}, {host.Bus({}), {0}, 100}});
    };

    build()->Preroll();
    EXPECT_EQ(source->mReads.Take(), Spans());
    host.Nested(build)->Preroll();
    // From 1000 - 100 = 900 up to the start frame, in blocks of 64 and then the 36 that are left.
    // Each block is prefetched as well as read.
    EXPECT_EQ(source->mReads.Take(), (Spans{{900, 64}, {964, 36}}));
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{900, 64}, {964, 36}}));

    // With a largest block of zero there is no block to step by. Nothing is compared: it is enough
    // that `Preroll` comes back.
    Host empty({.mMaxBlock = 0});
    empty.Nested([&] { return empty.Group({{empty.Bus({}), {0}, 100}}); })->Preroll();
}

TEST(TrackGroup, PassesTheEndOfARecordingToTheHostsItems)
{
    // An item that plays nothing and is no generator, so the group has to find it through the
    // completion interface.
    struct Recorder final : Brel::Implements<Recorder, IAudioTrackRenderableItem, IAudioRecordCompletion> {
        void SetTimes(const TickTime&, const TickTime&, const TickTime&, const FrameRate&) override {}
        TickTime GetStart() override { return kTime_Zero; }
        TickTime GetEnd() override { return kTime_Zero; }
        TickTime GetOrigin() override { return kTime_Zero; }
        unsigned GetFrameCount() override { return 0; }
        void NotifyRecordComplete(std::uint64_t inValue) override { mValue = inValue; }
        std::uint64_t mValue = 0;
    };
    Host host;
    const auto recorder = Brel::MakeRef<Recorder>();
    // The value has a bit above the lower 32, so it would arrive as zero if it were narrowed on
    // its way.
    InterfaceRef<IAudioRecordCompletion>(host.Group({{host.ClipTrack({recorder})}, {host.Bus({})}}))
        ->NotifyRecordComplete(1ull << 40);
    EXPECT_EQ(recorder->mValue, 1ull << 40);
}

TEST(TrackGroup, CountsMissingOffsetsAndDelaysAsZero)
{
    Host host;
    // While it lives, failed contracts are noted and the call goes on with zeros; without it such
    // a failure throws, as the test of refused groups shows.
    const ContractRecorder recorder;
    const auto group = [&](const AudioGeneratorList& inTracks) {
        return host.Build(CreateAudioTrackGroupRenderer, inTracks, TrackGroupDelays(),
            std::vector<TickTime>(), Layout(2), nullptr);
    };
    EXPECT_TRUE(Holds(Pull(group({host.ClipTrack(host.Play())}), 0, 8), Position));
    // The reports are compared as whole texts, with function names, numbers and conditions. A
    // change to those checks has to be repeated in these strings.
    EXPECT_EQ(recorder.Describe(),
        (Lines{"Cx::AudioTrackGroupRenderer::Init:130 inTracks.size() == inOffsets.size()",
            "Cx::CompensatingDelayOwnerMixin::SetCompensatingDelays:82 inDependencies.size() == "
            "mProcessDelays.size()"}));
    // A group without tracks has as many delays and offsets as tracks, namely none, and plays
    // silence.
    EXPECT_TRUE(Pull(group({}), 0, 8).IsZero());
}

TEST(TrackGroup, LeavesItsTracksAsTheyWereIfRefused)
{
    // The first two cases are refused as unsupported values. The third has no place for the
    // result, which counts as a broken contract: reported once if there is a recorder, and thrown
    // if not.
    struct Case {
        const char* mWhat;
        FrameRate mRate;
        unsigned mNumChannels;
        bool mHasOut;
    };
    const Case cases[] = {{"a layout of 33 channels", kRate, 33, true},
        {"a rate of zero", kelomediatypes::kFrameRate_Zero, 2, true}, {"nowhere to put it", kRate, 2, false}};
    for (const bool reportsReturn : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.mWhat);
            Host host;
            const Generator track = host.ClipTrack(host.Play());
            const auto refuse = [&] {
                Generator refused;
                // The delay of 7 is the trace to look for: had the refused group already given it
                // to the track, the group built afterwards would be late and stateful.
                return CreateAudioTrackGroupRenderer(host.mContext, test.mRate, {track}, {{{.mDelay = 7}}},
                    {kTime_Zero}, Layout(test.mNumChannels), nullptr, test.mHasOut ? &refused : nullptr);
            };
            if (reportsReturn) {
                // Its scope ends with this branch, so that it does not catch reports of the group
                // built below.
                const ContractRecorder recorder;
                EXPECT_EQ(refuse(), kResult_Unsupported);
                EXPECT_EQ(recorder.GetReports().size(), test.mHasOut ? 0u : 1u);
            } else if (test.mHasOut) {
                EXPECT_EQ(refuse(), kResult_Unsupported);
            } else {
                EXPECT_THROW(refuse(), kelocore::config::Error);
            }

            // A group built next without delays plays the track on time, and is as stateless as a fresh one.
            const Generator group = host.Group({{track, {0}}});
            EXPECT_FALSE(group->IsStateful());
            EXPECT_TRUE(Holds(Pull(group, 0, 100, {.mBlocks = {64}}), Started()));
        }
    }
}

TEST(TrackGroup, PlaysNothingOfABlockThatEndedInAnException)
{
    struct Faulty final : Brel::Implements<Faulty, IAudioProcessor> {
        Processor Clone(const FrameRate&, unsigned, unsigned) override { return nullptr; }
        bool IsStateful() override { return false; }
        void ProcessAudioData(AudioBuffer& ioBuffer) override
        {
            // The first call gets `false` from the exchange and goes on to fail; later calls
            // return at once and leave the buffer as it is.
            if (std::exchange(mHasFailed, true))
                return;
            // Written before the throw, so that the abandoned block holds a sample that could be
            // heard.
            ioBuffer[0][0] = 1.0f;
            throw std::runtime_error("before the flags were cleared");
        }
        bool mHasFailed = false;
    };
    Host host;
    const Generator track = host.ClipTrack(host.Play(), {.mProcessors = {Brel::MakeRef<Faulty>()}});
    const Generator group = host.Group({{track}, {host.Bus({track})}});
    // Both pulls lie before frame 0, where the source gives silence, and they adjoin: -99 + 8 =
    // -91. So the one sample that could break the silence is the 1 of the failed block.
    EXPECT_THROW(Pull(group, -99, 8), std::runtime_error);
    EXPECT_TRUE(Holds(Pull(group, -91, 8), kSilence));
}

TEST(Inlet, AddsNoMoreThanItsTrackRendered)
{
    Host host;
    const Generator track = host.ClipTrack(host.Play());
    const InterfaceRef<ICachedAudioGenerator> cache(track);
    // Fills the cache with 64 frames from 500 first. The second render overwrites three of them,
    // and the bus, asked for 8, must take those three and none of the old frames behind them.
    cache->RenderToCache(64, Frames(500), false);
    cache->RenderToCache(3, kTime_Zero, false);
    EXPECT_TRUE(Holds(Pull(host.Bus({track}), 0, 8),
        [](unsigned inChannel, auto inFrame) { return inFrame < 3 ? Position(inChannel, inFrame) : 0; }));
}

TEST(Inlet, PrefetchesItsPlainGeneratorsAndNoCache)
{
    Host host;
    const auto cached = Brel::MakeRef<Source>();
    const auto plain = Brel::MakeRef<Source>();
    const Generator bus = host.Bus({host.ClipTrack(host.Play(cached)), host.Play(plain)});
    // A cached track is prefetched by the group that holds it, with its offset added; a bus that
    // asked for it too would double the request.
    bus->Prefetch({Frames(10), Frames(30)}, false);
    EXPECT_EQ(cached->mPrefetches.Take(), Spans());
    EXPECT_EQ(plain->mPrefetches.Take(), (Spans{{10, 20}}));
}

TEST(Inlet, PassesPendingRangesOnToItsPlainGenerators)
{
    // The item reads 30 frames on, and so asks its source for more than the range; the source below it is told
    // the range itself as well.
    Host host;
    host.mPrefetcher.mPending = true;
    host.mPrefetcher.mRanges = {{Frames(1000), Frames(1100)}};
    const auto source = Brel::MakeRef<Source>();
    Pull(host.Bus({host.RealtimeItem(host.Play(source), {.mOffset = 30})}), 1000, 8);
    // The item turns 1000 to 1100 into 970 to 1130, which is its offset of 30 at both ends: 160
    // frames from 970.
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{970, 160}, {1000, 100}}));
    EXPECT_TRUE(host.mPrefetcher.mPending);
}

TEST(Inlet, DropsAnEmptyInput)
{
    // Not even a track that was built without a key is found for it.
    Host host;
    // The track has no key, so its key is as empty as the bus's input. The two must not be
    // matched, or the bus would play the track.
    const Generator track = host.ClipTrack(host.Play());
    EXPECT_TRUE(Pull(host.Group({{track}, {host.Bus({Unknown()})}}), 0, 8).IsZero());
}

TEST(Inlet, HearsSilenceInTheChannelsThatAnInputLeavesAlone)
{
    Host host;
    // The mono input follows the stereo one on purpose: a 1 left over in channel 1 would be added
    // twice. Channel 0 gets 1 + 10, and the empty inlet adds nothing to either.
    const Generator bus = host.Bus(
        {host.Play(2, Constant(1)), host.Play(1, Constant(10)), host.Below([&] { return host.Inlet({}); })});
    EXPECT_TRUE(Holds(Pull(bus, 0, 8), [](unsigned inChannel, auto) { return inChannel ? 1 : 11; }));
}

TEST(MixTrack, IsHeardOnlyInItsOwnChannelsOfAWiderBuffer)
{
    // A stereo master with a fader and a delay, fed by a track of six channels and pulled into six: its
    // processors see two channels, and nothing of the other four may pass them by.
    Host host;
    const Generator wide = host.ClipTrack(host.Play(6), {.mNumChannels = 6});
    const TrackOptions master{.mProcessors = {host.Fader({Fixed(0.5f)})}};
    // The same demand by two routes: a bus that takes the wide track from its cache, and a track
    // that plays six channels itself. Both have a layout of two.
    const Generator masters[] = {host.Bus({wide}, master), host.MixTrack(host.Play(6), master)};
    const Signal heard = [](unsigned inChannel, auto inFrame) {
        return inChannel < 2 ? 0.5f * Started()(inChannel, inFrame - 3) : 0.0f;
    };
    for (const Generator& top : masters) {
        // The wide track is in the group so that the bus finds it rendered. The delay of 3 makes
        // sure that the delay line, too, keeps to two channels.
        const Generator group = host.Group({{wide}, {top, {3}}});
        EXPECT_TRUE(Holds(Pull(group, 0, 100, {.mNumChannels = 6, .mBlocks = {64}}), heard));
    }
}

TEST(MixTrack, FeedsItsProcessorsOnlyTheChannelsThatItsPannerTakes)
{
    // A bus of six channels that mixes its first two down to mono: its effect is given those two alone.
    Host host;
    const auto effect = Brel::MakeRef<Effect>();
    std::vector<unsigned> widths;
    // Notes how many channels the effect sees in each block, which the sound alone would not tell.
    effect->mOnBlock = [&](AudioBuffer& inBlock) { widths.push_back(inBlock.GetNumChannels()); };
    const Generator bus = host.MixTrack(host.Play(6),
        {.mProcessors = {host.Filter(effect)},
            .mPanner = host.Pan(kPanProcessorType_StereoToMono),
            .mNumChannels = 6});
    EXPECT_TRUE(Holds(Pull(bus, 0, 100, {.mBlocks = {64}}),
        [](unsigned, auto inFrame) { return (Position(0, inFrame) + Position(1, inFrame)) / 2; }));
    // 100 frames in blocks of 64 are two blocks, hence two entries.
    EXPECT_EQ(widths, (std::vector<unsigned>{2, 2}));
}

/// Two copies of a noise that cancel in the master, if the delays make up for the latency of an effect.
Generator Cancellation(Host& ioHost, unsigned inLatency, bool inBypassed, const Unknown& inKey = {})
{
    const auto mono = [&](float inGain, const AudioProcessorList& inProcessors) {
        return ioHost.ClipTrack(ioHost.Play(1, Scaled(inGain, Noise(1))),
            {.mProcessors = inProcessors,
                .mPanner = ioHost.Pan(kPanProcessorType_MonoToStereo, {Fixed(0.5f)}),
                .mNumChannels = 1});
    };
    // The latency must stay the same if the effect is bypassed; otherwise the delay of the other
    // track would no longer fit.
    const Generator late
        = mono(1, {ioHost.Filter(Brel::MakeRef<Effect>(1.0f, inLatency), {Fixed(inBypassed)})});
    const Generator early = mono(-1, {});
    // The early track is delayed by as much as the effect lags, so +1 and -1 times the same noise
    // meet on the same frame and leave the constant 1. One frame of error would leave noise.
    return ioHost.Group(
        {{late}, {early, {inLatency}}, {ioHost.Bus({late, early, ioHost.Play(2, Constant(1))})}}, 2, inKey);
}

TEST(LatencyCompensation, CancelsTwoTracksToTheSampleInAGroupAndItsClone)
{
    // Less than a block of 64, exactly one, and more than two, so that a delay also has to reach
    // back over several blocks.
    for (const unsigned latency : {1u, 64u, 150u}) {
        for (const bool bypassed : {false, true}) {
            Host host;
            const auto key = Brel::MakeRef<Key>();
            const Generator group = Cancellation(host, latency, bypassed, key);
            EXPECT_TRUE(Holds(Pull(group, 0, 500, {.mBlocks = {64, 5, 33}}), Constant(1))) << latency;
            // The second group comes after the first has been pulled to 500 and starts again at 0,
            // so it needs effects and delay lines of its own.
            EXPECT_TRUE(Holds(Pull(host.GroupAgain(key), 0, 500, {.mBlocks = {64}}), Constant(1))) << latency;
        }
    }
}

TEST(LatencyCompensation, DelaysEachSendOfAClipTrackButNoneOfAMixTrack)
{
    for (const bool isClipTrack : {true, false}) {
        Host host;
        const Unknown keys[] = {Brel::MakeRef<Key>(), Brel::MakeRef<Key>(), Brel::MakeRef<Key>()};
        const TrackOptions options{
            .mProcessors = {host.Send(keys[0]), host.Fader({}), host.Send(keys[1])}, .mKey = keys[2]};
        const Generator track
            = isClipTrack ? host.ClipTrack(host.Play(), options) : host.MixTrack(host.Play(), options);
        // In the order of the chain: the send before the fader, the send after it, and the output
        // last. The 70 is longer than a block of 64.
        const std::vector<std::uint32_t> delays{3, 70, 5};
        for (int tap = 0; tap < 3; ++tap) {
            // The bus takes one tap and is what is heard, so each tap is measured by itself.
            const Generator group = host.Group({{track, delays}, {host.Bus({keys[tap]})}});
            // A mix track delays its output alone; its two sends are expected on time although the
            // group gives them delays.
            const std::int64_t delay = isClipTrack || tap == 2 ? delays[tap] : 0;
            EXPECT_TRUE(Holds(Pull(group, 0, 200, {.mBlocks = {9, 64}}), From(-delay, Started()))) << tap;
        }
    }
}

TEST(LatencyCompensation, DelaysEveryChannelThatThePannerGives)
{
    // A mono track panned hard right: its output line delays both channels of the panner, not only the one it
    // is fed.
    for (const bool isClipTrack : {true, false}) {
        Host host;
        // A balance of 1 puts the signal in channel 1 alone, so a line as wide as the one input
        // channel would miss it.
        const TrackOptions options{
            .mPanner = host.Pan(kPanProcessorType_MonoToStereo, {Fixed(1)}), .mNumChannels = 1};
        const Generator track
            = isClipTrack ? host.ClipTrack(host.Play(1), options) : host.MixTrack(host.Play(1), options);
        const Generator group = host.Group({{track, {9}}});
        EXPECT_TRUE(Holds(Pull(group, 0, 100, {.mBlocks = {64}}), [](unsigned inChannel, auto inFrame) {
            return inChannel == 1 ? Started()(0, inFrame - 9) : 0.0f;
        })) << isClipTrack;
    }
}

TEST(LatencyCompensation, RunsOnWhileATrackIsMuted)
{
    Host host;
    const Switch mute = MakeSwitch();
    const Generator group = host.Group({{host.ClipTrack(host.Play(), {.mMute = mute}), {4}}});
    Pull(group, 0, 8);
    mute->Set(1);
    // The line held frames 4 to 7 when the switch was set. They must not be heard now, and must be
    // gone afterwards.
    EXPECT_TRUE(Pull(group, 8, 8).IsZero());
    mute->Set(0);
    // For the 8 muted frames the line was fed silence, so the first 4 frames are silent and frame
    // 16 of the source is heard at 20. A line that had stood still would play frames 4 to 7 first.
    EXPECT_TRUE(Holds(Pull(group, 16, 8), From(-4, Started(From(16)))));
}

/// Pulls `inFrames` from `inFrom` in the order of play, in blocks of `inBlock` that are also cut at the frames
/// `inCuts`. Gives channel 0.
std::vector<float> PlayCut(const Generator& inGroup, TickTime inFrom, std::int64_t inFrames, unsigned inBlock,
    bool inReverse, const std::vector<std::int64_t>& inCuts)
{
    // Counted in frames from `inFrom`.
    std::vector<std::int64_t> edges{0, inFrames};
    // Blocks are counted from the end where play begins, so a short block is the last one played:
    // 700 frames in blocks of 512 are cut at 512, or at 188 in reverse. `inBlock` must be at least
    // 1, since it is the step of the loop.
    for (std::int64_t edge = inBlock; edge < inFrames; edge += inBlock)
        edges.push_back(inReverse ? inFrames - edge : edge);
    for (const std::int64_t cut : inCuts) {
        // The cuts are frames of the timeline: 970 becomes 670 in a stretch from 300. A cut on or
        // beyond either end is passed over, so the same list will do for the lead-in.
        if (const std::int64_t edge = cut - ToFrame(inFrom); 0 < edge && edge < inFrames)
            edges.push_back(edge);
    }
    std::ranges::sort(edges);
    // A cut may fall on the edge of a block, and twice the same edge would mean a pull of no
    // frames. This needs the edges sorted. With no frames at all, one edge is left and nothing is
    // pulled.
    edges.erase(std::ranges::unique(edges).begin(), edges.end());
    if (inReverse)
        std::ranges::reverse(edges);

    std::vector<float> played;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        // In reverse the edges descend, but a pull is still named by its lowest frame.
        const std::int64_t start = std::min(edges[i], edges[i + 1]);
        const auto frames = static_cast<unsigned>(std::max(edges[i], edges[i + 1]) - start);
        // The samples come back in the order of play, so the pieces can be put one after the other
        // in both directions.
        const auto samples
            = SamplesOf(Pull(inGroup, inFrom.AddFrames(start, kRate), frames, {.mReverse = inReverse}));
        played.insert(played.end(), samples.begin(), samples.end());
    }
    return played;
}

/// How a host loops: it plays a lead-in up to the loop, and then so many passes of the loop's frames, those
/// from its start on that lie before its end, cutting its pulls at the loop points, and at the frames `inCuts`
/// if it likes. Gives what was played of the passes, in the order of play.
std::vector<float> PlayLoop(const Generator& inGroup, TickTime inLoopStart, std::int64_t inFramesOfPass,
    unsigned inLeadIn, int inPasses, unsigned inBlock, bool inReverse,
    const std::vector<std::int64_t>& inCuts = {})
{
    // Signed, since it is negated below; the negative of an unsigned count would be a huge number.
    const std::int64_t leadIn = inLeadIn;
    // Forwards the lead-in ends at the loop start; in reverse it starts beyond the pass and ends
    // where the pass begins to be played. Its samples are dropped, but the delays and effects are
    // filled by it.
    PlayCut(inGroup, inLoopStart.AddFrames(inReverse ? inFramesOfPass : -leadIn, kRate), leadIn, inBlock,
        inReverse, inCuts);
    std::vector<float> played;
    for (int pass = 0; pass < inPasses; ++pass) {
        const auto samples = PlayCut(inGroup, inLoopStart, inFramesOfPass, inBlock, inReverse, inCuts);
        played.insert(played.end(), samples.begin(), samples.end());
    }
    return played;
}

TEST(LatencyCompensation, OffsetsAreWrappedAtTheLoopFrameByFrame)
{
    // Each offset makes up for an effect of as much latency, so the loop plays the clip exactly as it is. A
    // fraction reads the nearest frame, so a latency of that many frames makes up for it, either way.
    struct Case {
        const char* mWhat;
        TickTime mLoopStart, mLoopEnd;
        Offset mItemOffset;
        int mItemLatency;
        Offset mTrackOffset;
        int mTrackLatency;
    };
    // From 3203.2 to 6406.4: a pass holds 3204 frames, and reads from frame 3203.
    constexpr TickTime kVideoFrame{kelomediatypes::kTicksPerSecond * 1001 / 30'000};
    const Case cases[] = {
        {"item", Frames(300), Frames(1000), 30, 30, 0, 0},
        {"track", Frames(300), Frames(1000), 0, 0, 30, 30},
        {"both", Frames(300), Frames(1000), 30, 30, 20, 20},
        {"item, longer than a short loop", Frames(300), Frames(320), 30, 30, 0, 0},
        {"track, longer than a short loop", Frames(300), Frames(320), 0, 0, 30, 30},
        {"item, longer than the loop", Frames(300), Frames(1800), 2048, 2048, 0, 0},
        {"track, longer than the loop", Frames(300), Frames(1800), 0, 0, 2048, 2048},
        {"both, many passes in a block", Frames(300), Frames(320), 300, 300, 200, 200},
        {"item, a fraction above one half", Frames(300), Frames(1000), 30.7, 31, 0, 0},
        {"item, a fraction below one half", Frames(300), Frames(1000), 30.3, 30, 0, 0},
        {"track, a fraction above one half", Frames(300), Frames(1000), 0, 0, 30.7, 31},
        {"track, a fraction below one half", Frames(300), Frames(1000), 0, 0, 30.3, 30},
        {"both, at video frames", kVideoFrame * 2, kVideoFrame * 4, 30, 30, 20, 20},
    };
    constexpr unsigned kLargest = 512;
    for (const Case& test : cases) {
        // The host plays whole frames from the loop start on, which read from the frame nearest to it.
        const std::int64_t first = ToFrame(test.mLoopStart);
        const std::int64_t length = (test.mLoopEnd - test.mLoopStart).GetTicks(),
                           frame = Frames(1).GetTicks();
        // Rounds up, in whole ticks: a loop of exactly 700 frames gives 700, and one of 3203.2
        // frames gives 3204, as its last frame starts before the loop ends.
        const std::int64_t frames = (length + frame - 1) / frame;
        // `Preroll` primes the item for the group's time, and not for its track's. A lead-in longer than both
        // latencies leaves nothing of that to be heard. Then enough passes to hear every move of their frames.
        const int latency = test.mItemLatency + test.mTrackLatency;
        const auto leadIn = static_cast<unsigned>(latency + 60);
        // A loop of 20 frames under a total latency of 500 gets 2 + 25 = 27 passes.
        const auto passes = static_cast<int>(2 + latency / frames);
        // The clip's time zero: with 700 the clip begins inside the loop from 300 to 1000, and
        // with -4000 it has long been running.
        for (const std::int64_t origin : {0, 700, -4000}) {
            for (const bool reverse : {false, true}) {
                // A single frame, an odd size that drifts against the loop, a common size, and the
                // largest block together with one frame less.
                for (const unsigned block : {1u, 7u, 64u, 511u, kLargest}) {
                    SCOPED_TRACE(testing::Message() << test.mWhat << ", origin " << origin << ", block "
                                                    << block << (reverse ? ", in reverse" : ""));
                    Host host({.mMaxBlock = kLargest, .mStartFrame = first - leadIn});
                    host.mPrefetcher = {.mRanges = {},
                        .mLoopStart = test.mLoopStart,
                        .mLoopEnd = test.mLoopEnd,
                        .mLoopActive = true,
                        .mLoopDirection = reverse ? std::uint8_t{0} : Prefetcher::kLoopForwards};
                    const auto late = [&](int inLatency) {
                        return AudioProcessorList{host.Filter(Brel::MakeRef<Effect>(1.0f, inLatency))};
                    };
                    // Offset and latency are of the same length, so the item reads ahead by what
                    // its effect then holds back. The track below does the same with its own pair.
                    const Generator item = host.RealtimeItem(host.Play(2, Noise(1)),
                        {.mEffects = late(test.mItemLatency), .mOffset = test.mItemOffset});
                    const Generator track = host.ClipTrack(
                        {Place(item, -8000, 8000, origin)}, {.mProcessors = late(test.mTrackLatency)});
                    // The bus is the last track, which is not wrapped, and has no offset, so that
                    // the track under test is one that wraps.
                    const Generator group
                        = host.Group({{track, {0}, test.mTrackOffset}, {host.Bus({track})}});
                    // Has to come before the first pull, which goes on from the start frame.
                    group->Preroll();

                    const auto played
                        = PlayLoop(group, test.mLoopStart, frames, leadIn, passes, block, reverse);
                    int wrong = 0;
                    for (std::int64_t i = 0; i < passes * frames; ++i) {
                        const std::int64_t within = i % frames;
                        // In a pass of 700 frames from 300, sample 750 is the 50th after the first
                        // of its pass: frame 350, or 949 in reverse.
                        const std::int64_t time = first + (reverse ? frames - 1 - within : within);
                        // Compared for exact equality: delaying and wrapping move samples and must
                        // not alter them.
                        wrong += played[i] != Started(Noise(1))(0, time - origin);
                    }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
}

/// Automation that moves all the time, a keyframe every 5 frames around `inMiddle`; each phase gives another.
InterfaceRef<Param> Moving(int inPhase, float inMiddle = 0.6f, float inDepth = 0.3f)
{
    Keyframes keyframes;
    // By default the values lie between 0.3 and 0.9. The last keyframe, at 1195, is beyond the
    // loop end at 1000, so a lead-in in reverse also meets changes. A step in phase shifts the
    // curve by 97 frames.
    for (std::int64_t frame = 0; frame < 1200; frame += 5)
        keyframes[frame] = inMiddle + inDepth * std::sin(0.02f * static_cast<float>(frame + 97 * inPhase));
    return Automated(keyframes);
}

/// Loops from frame 300 to frame 1000, a pass of 700 frames.
void LoopFrom300To1000(Host& ioHost, bool inReverse)
{
    ioHost.mPrefetcher = {.mRanges = {},
        .mLoopStart = Frames(300),
        .mLoopEnd = Frames(1000),
        .mLoopActive = true,
        .mLoopDirection = inReverse ? std::uint8_t{0} : Prefetcher::kLoopForwards};
}

/// How many of the samples of two plays differ. They must be as long.
int CountDifferences(const std::vector<float>& inPlayed, const std::vector<float>& inExpected)
{
    // The lengths are expected and not asserted, since a fatal assertion cannot stand in a
    // function that returns a value. The loop therefore stops at the shorter of the two.
    EXPECT_EQ(inPlayed.size(), inExpected.size());
    int wrong = 0;
    for (std::size_t i = 0; i < std::min(inPlayed.size(), inExpected.size()); ++i)
        wrong += inPlayed[i] != inExpected[i];
    return wrong;
}

TEST(LatencyCompensation, AutomationStepsAsIfTheHostCutEachTracksPullsWhereItsOwnOffsetWraps)
{
    // Tracks with offsets of 30, 13 and 21, the last of which sends to a bus with an offset of 21 too, and every
    // stage of them has automation that moves all the time. Automation steps from where each pull starts, so
    // each track must sound as it does alone in its group when the host itself cuts its pulls where the track's
    // read wraps: the wraps of the others are not heard in it. The master, which is never cut, adds up only
    // the track that is heard.
    constexpr unsigned kLargest = 512;
    // Where the host cuts for the comparison: the loop end less the offset, 1000 - 30 = 970, or
    // the loop start plus it in reverse, 300 + 30 = 330.
    struct Case {
        const char* mWhat;
        std::int64_t mWrap, mWrapInReverse;
    };
    const Case cases[] = {{"the track at 30", 970, 330}, {"the track at 13", 987, 313},
        {"the track at 21, and the bus that it sends to", 979, 321}};
    const auto build = [](Host& ioHost, bool inReverse, std::size_t inHeard, bool inAlone) {
        LoopFrom300To1000(ioHost, inReverse);
        // Numbers the curves in the order in which they are made. All the tracks are built even if
        // one alone goes into the group, so a track has the same automation in both builds.
        int phase = 0;
        const auto late = [&](int inLatency) {
            return ioHost.Filter(Brel::MakeRef<Effect>(1.0f, inLatency), {Moving(phase++)});
        };
        const auto track = [&](std::uint64_t inSeed, int inLatency, const Unknown& inSendKey) {
            const Generator item = ioHost.RealtimeItem(
                ioHost.Play(2, Noise(inSeed)), {.mEffects = {late(inLatency)}, .mOffset = inLatency});
            AudioProcessorList processors{late(inLatency), ioHost.Fader({Moving(phase++)})};
            // Puts the send between the effect and the fader, so the bus hears the track late by
            // the effect but without its fader.
            if (inSendKey)
                processors.insert(processors.begin() + 1, ioHost.Send(inSendKey, {Moving(phase++)}));
            return ioHost.ClipTrack({Place(item, -8000, 8000)}, {.mProcessors = processors});
        };
        const auto sendKey = Brel::MakeRef<Key>();
        const Generator first = track(1, 30, {});
        const Generator second = track(2, 13, {});
        const Generator third = track(3, 21, sendKey);
        const Generator bus
            = ioHost.Bus({sendKey}, {.mProcessors = {late(21), ioHost.Fader({Moving(phase++)})}});
        // The third entry is a pair: the track that sends, with a delay for its send and one for
        // its output, and the bus that receives it. They have to enter the group together.
        const std::vector<GroupTrack> tracks[]
            = {{{first, {0}, 30}}, {{second, {0}, 13}}, {{third, {0, 0}, 21}, {bus, {0}, 21}}};
        std::vector<GroupTrack> group;
        for (std::size_t i = 0; i < std::size(tracks); ++i) {
            if (!inAlone || i == inHeard)
                group.insert(group.end(), tracks[i].begin(), tracks[i].end());
        }
        const std::vector<Unknown> heard[] = {{first}, {second}, {third, bus}};
        // Comes last, so it is the track that is not wrapped, and without an offset. It hears just
        // the tracks under test, although the others run beside them.
        group.push_back({ioHost.Bus(heard[inHeard])});
        const Generator top = ioHost.Group(group);
        top->Preroll();
        return top;
    };
    for (const Case& test : cases) {
        for (const bool reverse : {false, true}) {
            for (const unsigned block : {1u, 7u, 64u, 511u, kLargest}) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", block " << block << (reverse ? ", in reverse" : ""));
                // The place of the case picks the tracks, so the cases must stay in the order of
                // `tracks` and `heard` above.
                const auto heard = static_cast<std::size_t>(&test - cases);
                Host host({.mMaxBlock = kLargest, .mStartFrame = 300});
                Host cutByHost({.mMaxBlock = kLargest, .mStartFrame = 300});
                const auto played
                    = PlayLoop(build(host, reverse, heard, false), Frames(300), 700, 60, 2, block, reverse);
                // The group still wraps the offset, but the extra cut puts the wrap on the edge of
                // a pull, so no pull has to be divided inside the group.
                const auto expected = PlayLoop(build(cutByHost, reverse, heard, true), Frames(300), 700, 60,
                    2, block, reverse, {reverse ? test.mWrapInReverse : test.mWrap});
                EXPECT_EQ(CountDifferences(played, expected), 0);
            }
        }
    }
}

TEST(LatencyCompensation, ATrackLoopsTheSameWhateverTheOffsetOfAnother)
{
    // A track, with or without an offset of its own, whose automation moves all the time: on each of its items,
    // among them a nested sequence, a varispeed clip and a time-altered clip that plays reversed, and on its
    // fader, its balance and a send to a bus. Another track plays silence at an offset of 0, 100 or 2048, whose
    // wraps fall elsewhere. What the track and the bus give must not depend on that offset, bit for bit.
    constexpr unsigned kLargest = 512;
    const auto build = [](Host& ioHost, bool inReverse, Offset inOwnOffset, Offset inOtherOffset) {
        LoopFrom300To1000(ioHost, inReverse);
        int phase = 0;
        // Takes the options by value, as it puts its own effects in place of whatever they held.
        const auto faded = [&](const Generator& inSource, ItemOptions inOptions = {}) {
            inOptions.mEffects = {ioHost.Fader({Moving(phase++)})};
            return ioHost.RealtimeItem(inSource, inOptions);
        };
        const Generator nested = ioHost.Nested([&] {
            // This track is made while the host is building one level down, so that it belongs to
            // the nested sequence.
            const Generator inner = ioHost.ClipTrack(
                ioHost.Play(2, Noise(2)), {.mProcessors = {ioHost.Fader({Moving(phase++)})}});
            return ioHost.Group({{inner}});
        });
        const Generator reversed = ioHost.TimeAlteredItem(ioHost.Play(2, Noise(4)),
            {.mEffects = {ioHost.Fader({Moving(phase++)})}, .mSpeed = 1.25},
            {.mReversed = true, .mClipEnd = 9000});
        const auto sendKey = Brel::MakeRef<Key>();
        // The balance stays right of the centre, so that channel 0 hears it move.
        const Generator track = ioHost.ClipTrack(
            {Place(faded(ioHost.Play(2, Noise(1))), -8000, 450), Place(faded(nested), 450, 650, 450),
                Place(faded(ioHost.Play(2, Noise(3)), {.mSpeed = 1.6}), 650, 800, 650),
                Place(faded(reversed), 800, 8000, 800)},
            {.mProcessors = {ioHost.Fader({Moving(phase++)}), ioHost.Send(sendKey, {Moving(phase++)})},
                .mPanner = ioHost.Pan(kPanProcessorType_Balance, {Moving(phase++, 0.75f, 0.2f)})});
        // Silent, so its sound cannot account for a difference: what it can do is cause the pulls
        // to be cut elsewhere.
        const Generator other = ioHost.ClipTrack(ioHost.Play(2, kSilence));
        const Generator bus = ioHost.Bus({sendKey});
        // The silent track comes first and its offset is the one thing that varies. The master
        // adds up the track and the bus, so a change in either would show.
        const Generator group = ioHost.Group({{other, {0}, inOtherOffset}, {track, {0, 0}, inOwnOffset},
            {bus}, {ioHost.Bus({other, track, bus})}});
        group->Preroll();
        return group;
    };
    for (const int ownOffset : {0, 30}) {
        for (const bool reverse : {false, true}) {
            for (const unsigned block : {1u, 7u, 64u, 511u, kLargest}) {
                const auto play = [&](int inOtherOffset) {
                    // A new host for each play, so that no history or cache is carried from one
                    // offset to the next.
                    Host host({.mMaxBlock = kLargest, .mRealtime = false, .mStartFrame = 300});
                    return PlayLoop(build(host, reverse, ownOffset, inOtherOffset), Frames(300), 700, 60, 2,
                        block, reverse);
                };
                const auto alone = play(0);
                // An offset of 100 wraps at 900. One of 2048 is two passes of 700 and 648 frames
                // more, so it wraps at 352.
                for (const int otherOffset : {100, 2048}) {
                    SCOPED_TRACE(testing::Message()
                        << "own offset " << ownOffset << ", other offset " << otherOffset << ", block "
                        << block << (reverse ? ", in reverse" : ""));
                    EXPECT_EQ(CountDifferences(play(otherOffset), alone), 0);
                }
            }
        }
    }
}

TEST(LatencyCompensation, OffsetsAreNotWrappedInANestedSequence)
{
    Host host;
    host.mPrefetcher
        = {.mRanges = {}, .mLoopStart = Frames(100), .mLoopEnd = Frames(200), .mLoopActive = true};
    const auto source = Brel::MakeRef<Source>();
    const Generator group = host.Nested([&] {
        const Generator item = host.RealtimeItem(host.Play(source), {.mOffset = 10});
        return host.Group({{host.ClipTrack(item), {0}, 5}, {host.Bus({})}});
    });
    Pull(group, 190, 8);
    // The two offsets add up: 190 + 10 + 5 = 205. The read is in one piece and goes past the loop
    // end at 200, since the loop is that of the top sequence.
    EXPECT_EQ(source->mReads.Take(), (Spans{{205, 8}}));
}

/// A track with an effect, sent to a bus as well as to the master.
Generator Sequence(Host& ioHost, int inLatency, const Unknown& inKey)
{
    const auto sendKey = Brel::MakeRef<Key>();
    // The send comes after the effect and has a gain of 2, so track and bus together give three
    // times the source, late by the latency.
    const Generator track = ioHost.ClipTrack(ioHost.RealtimeItem(ioHost.Play()),
        {.mProcessors
            = {ioHost.Filter(Brel::MakeRef<Effect>(1.0f, inLatency)), ioHost.Send(sendKey, {Fixed(2)})}});
    const Generator bus = ioHost.Bus({sendKey});
    return ioHost.Group({{track, {0, 0}}, {bus}, {ioHost.Bus({track, bus})}}, 2, inKey);
}

TEST(NestedSequence, EachUseHasAHistoryOfItsOwn)
{
    Host host;
    const auto key = Brel::MakeRef<Key>();
    const Generator first = host.Nested([&] { return Sequence(host, 4, key); });
    const Generator strayClone = first->Clone(); // must not be mistaken for part of the next pass
    const Generator second = host.Nested([&] { return host.GroupAgain(key); });
    const Generator third = host.Nested([&] { return host.GroupAgain(key); });

    const Generator one = host.ClipTrack(host.RealtimeItem(first));
    // Placed at 10 with its origin there too, this use starts 10 frames later and is heard 10 + 4
    // = 14 frames late.
    const Generator two = host.ClipTrack({Place(host.RealtimeItem(second), 10, 999, 10)});
    const Generator rest = host.Bus({strayClone, third});
    // A use gives three times the source. The first, the stray clone and the third make 9 at a
    // delay of 4, and the second makes 3 at a delay of 14. A shared history would mix up their
    // frames.
    EXPECT_TRUE(Holds(
        Pull(host.Group({{one}, {two}, {rest}, {host.Bus({one, two, rest})}}), 0, 100, {.mBlocks = {16}}),
        [](unsigned inChannel, auto inFrame) {
            return 9 * Started()(inChannel, inFrame - 4) + 3 * Started()(inChannel, inFrame - 14);
        }));
}

TEST(NestedSequence, GivesEachUseOfADelayedTrackADelayLineOfItsOwn)
{
    Host host;
    const auto key = Brel::MakeRef<Key>();
    const Generator first = host.Nested([&] {
        return host.Group({{host.ClipTrack(host.Play()), {10}}}, 2, key);
    });
    const Generator second = host.Nested([&] { return host.GroupAgain(key); });

    Pull(first, 0, 64);
    EXPECT_TRUE(Holds(Pull(second, 1000, 64), [](unsigned inChannel, auto inFrame) {
        // Frame 1000 + inFrame, less the delay of 10, is 990 + inFrame.
        return inFrame < 10 ? 0.0f : Position(inChannel, 990 + inFrame);
    })) << "The second use starts from silence, and not with the last frames of the first.";
}

TEST(NestedSequence, IsClonedIfADelayLineOrAPannerHasHistory)
{
    struct Case {
        const char* mWhat;
        // Builds the track on the host that is passed in, as each case gets a host of its own.
        std::function<GroupTrack(Host&)> mTrack;
        bool mIsCloned;
    };
    const auto surround = [](Host& ioHost) {
        return ioHost.Pan(kPanProcessorType_MonoTo51, {Fixed(0.5f), Fixed(0), Fixed(0), Fixed(1)});
    };
    const auto mono = [](Host& ioHost, const TrackOptions& inOptions) {
        // A copy, so that the channel count can be set whatever the caller gave.
        TrackOptions options = inOptions;
        options.mNumChannels = 1;
        return ioHost.ClipTrack(ioHost.Play(1), options);
    };
    const Case cases[] = {
        {"no delay, stateless panners",
            [](Host& ioHost) {
                // Called anew for the send and for the output, so that they do not share one
                // panner.
                const auto balance = [&] { return ioHost.Pan(kPanProcessorType_Balance, {Fixed(0.2f)}); };
                const Generator item = ioHost.RealtimeItem(
                    ioHost.Play(1), {.mPanner = ioHost.Pan(kPanProcessorType_MonoToStereo, {Fixed(0.2f)})});
                return GroupTrack{ioHost.ClipTrack(item,
                                      {.mProcessors = {ioHost.Send(Brel::MakeRef<Key>(), {}, balance())},
                                          .mPanner = balance()}),
                    {0, 0}};
            },
            false},
        {"delayed output of a clip track",
            [](Host& ioHost) {
                return GroupTrack{ioHost.ClipTrack(ioHost.Play()), {10}};
            },
            true},
        {"delayed send of a clip track",
            [](Host& ioHost) {
                // The first delay is for the send and the second for the output, so here the send
                // alone is late.
                return GroupTrack{
                    ioHost.ClipTrack(ioHost.Play(), {.mProcessors = {ioHost.Send(Brel::MakeRef<Key>())}}),
                    {10, 0}};
            },
            true},
        {"delayed output of a mix track",
            [](Host& ioHost) {
                return GroupTrack{ioHost.Bus({}), {10}};
            },
            true},
        {"stateful panner of a track",
            [&](Host& ioHost) { return GroupTrack{mono(ioHost, {.mPanner = surround(ioHost)})}; }, true},
        {"stateful panner of an item",
            [&](Host& ioHost) {
                return GroupTrack{ioHost.ClipTrack(
                    ioHost.RealtimeItem(ioHost.Play(1), {.mPanner = surround(ioHost)}), {.mNumChannels = 6})};
            },
            true},
        {"stateful panner of a generator that a bus plays",
            [&](Host& ioHost) {
                // The item is played by the bus directly, without a clip track between, so its
                // state has to be found through the bus.
                return GroupTrack{
                    ioHost.Bus({ioHost.RealtimeItem(ioHost.Play(1), {.mPanner = surround(ioHost)})},
                        {.mNumChannels = 6})};
            },
            true},
        {"stateful panner of a send",
            [&](Host& ioHost) {
                return GroupTrack{
                    mono(ioHost, {.mProcessors = {ioHost.Send(Brel::MakeRef<Key>(), {}, surround(ioHost))}}),
                    {0, 0}};
            },
            true},
    };
    for (const Case& test : cases) {
        Host host;
        const auto key = Brel::MakeRef<Key>();
        const Generator group = host.Nested([&] { return host.Group({test.mTrack(host)}, 2, key); });
        const Generator again = host.Nested([&] { return host.GroupAgain(key); });
        // Compares which object came back, not how it sounds: a stateless group is given out again
        // as it is, and one with history has to be another.
        EXPECT_EQ(again != group, test.mIsCloned) << test.mWhat;
    }
}

TEST(NestedSequence, IsSharedIfStatelessAndSilentBeyondTheLimit)
{
    Host host;
    const auto stateless = Brel::MakeRef<Key>();
    const auto stateful = Brel::MakeRef<Key>();
    const Generator shared = Sequence(host, 0, stateless);
    // A latency of 1 gives the effect a history, where 0 leaves the group stateless. The result is
    // not kept, since the group is found by its key.
    Sequence(host, 1, stateful);
    // Starts at 2 because the group just built is the first instance, and goes one beyond the
    // limit to hear the silence there.
    for (unsigned instance = 2; instance <= GetMaxNestableSequenceInstances() + 1; ++instance) {
        ASSERT_EQ(host.GroupAgain(stateless), shared);
        // The 200 is written out, so this line has to change if the limit does.
        ASSERT_EQ(Pull(host.GroupAgain(stateful), 0, 4).IsZero(), instance > 200);
    }

    Generator none;
    // No group was built under this new key, so there is nothing to clone.
    EXPECT_EQ(CreateAudioTrackGroupRendererViaCloning(host.mContext, kRate, Brel::MakeRef<Key>(), &none),
        kResult_NoGroupToClone);
    // One level down, even the key that worked above finds no group: a group is looked up among
    // those of its own level.
    host.mContext->DescendIteration();
    EXPECT_EQ(CreateAudioTrackGroupRendererViaCloning(host.mContext, kRate, stateless, &none),
        kResult_NoGroupToClone);
    // A failed call must leave the result empty.
    EXPECT_FALSE(none);
}

} // namespace
} // namespace Cx::Testing
