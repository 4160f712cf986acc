#include "Support/Host.h"

namespace Cx::Testing {
namespace {

Generator Fade(
    Host& ioHost, const Generator& inOutgoing, const Generator& inIncoming, std::int64_t inDuration = 128)
{
    // The outgoing side plays from its frame 20, and the incoming one from its frame 5.
    return ioHost.Build(CantrixFactory::CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(),
        inOutgoing, inIncoming, Frames(10), Frames(25), Frames(30), Frames(inDuration));
}

Signal Faded(Signal inOutgoing, Signal inIncoming)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        const float progress = inFrame / 128.0f;
        return (1 - progress) * inOutgoing(inChannel, inFrame + 20)
            + progress * inIncoming(inChannel, inFrame + 5);
    };
}

constexpr std::int64_t kCrossfadeStart = 1000, kCrossfadeEnd = 2344;

/// As a host lays out a crossfade: the incoming clip stands after the fade, up to `inEnd`, with its origin at
/// `inIncomingOrigin`. Each clip plays noise through an effect whose latency it makes up for by its offset, and
/// which may also low-pass.
Generator MakeCrossfadeTrack(
    Host& ioHost, int inLatency, float inLowPass, std::int64_t inIncomingOrigin, std::int64_t inEnd)
{
    const auto clip = [&](unsigned inSeed) {
        return ioHost.RealtimeItem(ioHost.Play(2, Noise(inSeed)),
            {.mEffects = {ioHost.Filter(Brel::MakeRef<Effect>(1.0f, inLatency, inLowPass))},
                .mOffset = inLatency});
    };
    const Generator outgoing = clip(1);
    const Generator incoming = clip(2);
    const Generator fade = ioHost.Build(CantrixFactory::CreateAudioTransitionRenderer,
        Brel::MakeRef<LinearFade>(), outgoing, incoming, kTime_Zero, Frames(inIncomingOrigin),
        Frames(kCrossfadeStart), Frames(kCrossfadeEnd - kCrossfadeStart));
    return ioHost.ClipTrack(
        {Place(outgoing, 0, kCrossfadeStart, 0), Place(fade, kCrossfadeStart, kCrossfadeEnd, kCrossfadeStart),
            Place(incoming, kCrossfadeEnd, inEnd, inIncomingOrigin)});
}

/// The first channels of a signal, and silence in the others.
Signal FirstChannels(unsigned inCount, Signal inSignal)
{
    return [=](unsigned inChannel, std::int64_t inFrame) {
        return inChannel < inCount ? inSignal(inChannel, inFrame) : 0.0f;
    };
}

TEST(Transition, FollowsItsCurveAcrossBlockEdgesInBothDirections)
{
    Host host;
    const Generator fade = Fade(host, host.Play(2, Noise(1)), host.Play(2, Noise(2)));
    const Signal expected = Faded(Noise(1), Noise(2));
    for (const Generator& generator : {fade, fade->Clone(), host.ClipTrack(fade)}) {
        EXPECT_TRUE(Holds(Pull(generator, 0, 128, {.mBlocks = {64, 7, 0, 1}}), expected, 1e-6f));
        EXPECT_TRUE(Holds(
            Pull(generator, 0, 128, {.mReverse = true, .mBlocks = {50}}), BackFrom(128, expected), 1e-6f));
    }
}

TEST(Transition, FadesFromAndToSilence)
{
    Host host;
    const Generator nothing(CreateSilentAudioTrackRenderableItem(kTime_Zero, kTime_Max, kRate));
    EXPECT_TRUE(
        Holds(Pull(Fade(host, nothing, host.Play(2, Noise(1))), 0, 64), Faded(kSilence, Noise(1)), 1e-6f));
    EXPECT_TRUE(
        Holds(Pull(Fade(host, host.Play(2, Noise(1)), nothing), 0, 64), Faded(Noise(1), kSilence), 1e-6f));
    EXPECT_TRUE(Pull(Fade(host, nothing, nothing), 0, 64, {.mNumChannels = 2}).IsZero());
}

TEST(Transition, MixesSidesOfAnyWidthIntoAnyOutput)
{
    for (const auto& [outgoing, incoming] : {std::pair{2u, 6u}, {6u, 2u}, {1u, 2u}, {2u, 1u}}) {
        Host host;
        const Generator source = host.Play(incoming, Noise(2));
        const Generator fade
            = Fade(host, host.Play(outgoing, Noise(1)), incoming > 2 ? host.RealtimeItem(source) : source);
        for (const unsigned width : {2u, 8u})
            EXPECT_TRUE(Holds(Pull(fade, 0, 64, {.mNumChannels = width}),
                Faded(FirstChannels(outgoing, Noise(1)), FirstChannels(incoming, Noise(2))), 1e-6f));
    }
}

TEST(Transition, ACloneOfAFadeInAFadeMixesAsManyChannelsAsItsOriginal)
{
    // The outer fade is as wide as the silence that leads the inner one. The one silent renderer of the process
    // then narrows for another holder, which a clone must not hear: it would drop the inner fade's second channel.
    Host host;
    const Generator silence = Create<IAudioGenerator>(CantrixFactory::CreateSilentRenderer, Layout(4));
    const Generator inner = Fade(host, silence, host.Play(2, Noise(2)));
    const Generator fade = Fade(host, inner, host.Play(1, Noise(3)));
    Create<IAudioGenerator>(CantrixFactory::CreateSilentRenderer, Layout(1));
    const Signal expected = Faded(Faded(kSilence, Noise(2)), FirstChannels(1, Noise(3)));
    for (const Generator& generator : {fade, fade->Clone()})
        EXPECT_TRUE(Holds(Pull(generator, 0, 64, {.mNumChannels = 4}), FirstChannels(2, expected), 1e-6f));
}

TEST(Transition, IsStatefulIfEitherSideIsAndPrerollsBoth)
{
    // Each side's effect delays by 8 frames, made up for by the side's offset: exact only once primed.
    Host host;
    const auto delayed = [&](Signal inSignal) {
        return host.RealtimeItem(host.Play(2, std::move(inSignal)),
            {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 8))}, .mOffset = 8});
    };
    EXPECT_FALSE(Fade(host, host.Play(), host.Play())->IsStateful());
    EXPECT_TRUE(Fade(host, delayed(Noise(1)), host.Play())->IsStateful());
    EXPECT_TRUE(Fade(host, host.Play(), delayed(Noise(2)))->IsStateful());

    const Generator fade = Fade(host, delayed(Noise(1)), delayed(Noise(2)));
    fade->Preroll();
    EXPECT_TRUE(Holds(Pull(fade, 0, 64), Faded(Noise(1), Noise(2)), 1e-6f));
}

TEST(Transition, IsOverAtOnceWithoutADuration)
{
    Host host;
    EXPECT_TRUE(Holds(Pull(Fade(host, host.Play(), host.Play(), 0), 0, 8), From(5)));
}

TEST(Transition, LeavesASideThatTheTrackHoldsAtItsOwnPlace)
{
    // The fade plays its incoming clip 300 frames on in the clip's own time from where its place does. Whichever the
    // host places last, the clip after the fade reads at its place.
    for (const bool placedLast : {false, true}) {
        SCOPED_TRACE(placedLast ? "the fade placed last" : "the clip placed last");
        Host host;
        const Generator outgoing = host.RealtimeItem(host.Play(2, Noise(1)));
        const Generator incoming = host.RealtimeItem(host.Play(2, Noise(2)));
        const Generator fade
            = host.Build(CantrixFactory::CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(), outgoing,
                incoming, kTime_Zero, Frames(700), Frames(1000), Frames(100));
        const Item first = Place(outgoing, 0, 1000, 0);
        Item fadeItem = Place(fade, 1000, 1100, 1000);
        const Item last = Place(incoming, 1100, 3000, 1000);
        if (placedLast)
            fadeItem = Place(fade, 1000, 1100, 1000);
        const Generator track = host.ClipTrack({first, fadeItem, last});
        EXPECT_TRUE(Holds(Pull(track, 1100, 200, {.mBlocks = {64}}), From(100, Started(Noise(2)))));
    }
}

TEST(Transition, RunsItsSidesAheadAsFarAsEitherReads)
{
    // Only the incoming side reads ahead, and its effect keeps a history: the track feeds it from where its reads
    // begin, 200 frames before the fade, a block at a time, and no pull reads more than its own frames.
    Host host;
    const auto source = Brel::MakeRef<Source>(2, Noise(2));
    const Generator outgoing = host.RealtimeItem(host.Play(2, Noise(1)));
    const Generator incoming = host.RealtimeItem(host.Play(source),
        {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 200, 0.5f))}, .mOffset = 200});
    const Generator fade = host.Build(CantrixFactory::CreateAudioTransitionRenderer,
        Brel::MakeRef<LinearFade>(), outgoing, incoming, kTime_Zero, Frames(1000), Frames(1000), Frames(500));
    const Generator track = host.ClipTrack(
        {Place(outgoing, 0, 1000, 0), Place(fade, 1000, 1500, 1000), Place(incoming, 1500, 4000, 1000)});
    std::vector<unsigned> read;
    for (std::int64_t start = 0; start < 1280; start += 64) {
        Pull(track, start, 64);
        unsigned frames = 0;
        for (const auto& [first, count] : source->mReads.Take())
            frames += count;
        read.push_back(frames);
    }
    const std::vector<unsigned> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 64, 64, 64, 64, 64, 64, 64};
    EXPECT_EQ(read, expected);
}

TEST(Transition, PrefetchesBothSidesAtTheirOwnTimes)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    Fade(host, host.Play(source), host.Play(source))->Prefetch({Frames(100), Frames(110)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{120, 10}, {105, 10}}));
}

TEST(Transition, PrimesEachSideWhereItIsFirstHeardAndReadsEachAtItsOffsetBothWays)
{
    // The incoming clip's origin is where the fade starts to play it.
    constexpr std::int64_t kFadeStart = kCrossfadeStart, kFadeEnd = kCrossfadeEnd, kEnd = 3240;
    for (const std::int64_t startFrame : {500, 1600, 2500}) {
        for (const std::int64_t inPoint : {0, 500}) {
            for (const int latency : {24, 45, 512}) {
                for (const unsigned block : {1u, 7u, 64u}) {
                    SCOPED_TRACE(testing::Message() << "from " << startFrame << ", in-point " << inPoint
                                                    << ", latency " << latency << ", block " << block);
                    Host host({.mStartFrame = startFrame});
                    const std::int64_t incomingOrigin = kFadeStart - inPoint;
                    const Generator track
                        = MakeCrossfadeTrack(host, latency, 0.0f, incomingOrigin, kEnd + 1000);
                    const Signal faded = [=](unsigned inChannel, std::int64_t inTime) {
                        const float out = Started(Noise(1))(inChannel, inTime);
                        const float in = Started(Noise(2))(inChannel, inTime - incomingOrigin);
                        if (inTime < kFadeStart || inTime >= kFadeEnd)
                            return inTime < kFadeStart ? out : in;
                        const float progress
                            = static_cast<float>(inTime - kFadeStart) / (kFadeEnd - kFadeStart);
                        return (1 - progress) * out + progress * in;
                    };
                    track->Preroll();
                    // A clone's effects are new: they are led in where the original's `Preroll` left off.
                    const Generator clone = track->Clone();
                    const auto frames = static_cast<unsigned>(kEnd - startFrame);
                    for (const Generator& generator : {track, clone})
                        EXPECT_TRUE(Holds(Pull(generator, startFrame, frames, {.mBlocks = {block}}),
                            From(startFrame, faded), 1e-5f));

                    // In reverse the host plays a lead-in first. The fade runs the outgoing clip ahead of its
                    // end, where the clip is met.
                    const PullOptions backwards{.mReverse = true, .mBlocks = {block}};
                    Pull(track, kEnd, 600, backwards);
                    EXPECT_TRUE(
                        Holds(Pull(track, startFrame, frames, backwards), BackFrom(kEnd, faded), 1e-5f));
                }
            }
        }
    }
}

TEST(Transition, EachSideHearsItsFramesInTheOrderOfPlayWhereverTheHostCutsItsBlocks)
{
    // Each clip's effect is a delay made up for by the clip's offset, then a low-pass, `y += k * (x - y)`, whose
    // history reaches back to the first frame that it was fed: a frame fed out of order is heard from then on.
    // The clips are laid out as a host lays out a crossfade, and each is first heard where play meets it.
    constexpr std::int64_t kFadeStart = kCrossfadeStart, kFadeEnd = kCrossfadeEnd, kEnd = 3250,
                           kIncomingOrigin = 900;
    constexpr float kLowPass = 0.25f;
    const auto model = [&](std::int64_t inFirst, std::int64_t inEnd, bool inReverse) {
        struct Side {
            std::int64_t mOrigin, mHeardStart, mHeardEnd;
            Signal mSignal;
            float mOutputs[2] = {0, 0};
        } sides[] = {{0, -1'000'000, kFadeEnd, Started(Noise(1))},
            {kIncomingOrigin, kFadeStart, kEnd + 1000, Started(Noise(2))}};
        std::vector<std::array<float, 2>> heard;
        for (std::int64_t i = 0; i < inEnd - inFirst; ++i) {
            const std::int64_t time = inReverse ? inEnd - 1 - i : inFirst + i;
            const float progress = static_cast<float>(time - kFadeStart) / (kFadeEnd - kFadeStart);
            heard.emplace_back();
            for (unsigned channel = 0; channel < 2; ++channel) {
                for (Side& side : sides) {
                    if (time >= side.mHeardStart && time < side.mHeardEnd) {
                        float& output = side.mOutputs[channel];
                        output += kLowPass * (side.mSignal(channel, time - side.mOrigin) - output);
                    }
                }
                const float out = sides[0].mOutputs[channel], in = sides[1].mOutputs[channel];
                heard.back()[channel] = time < kFadeStart ? out
                    : time >= kFadeEnd                    ? in
                                                          : (1 - progress) * out + progress * in;
            }
        }
        return [heard](unsigned inChannel, std::int64_t inFrame) { return heard[inFrame][inChannel]; };
    };

    // Blocks that straddle the fade's edges, and cuts right at its first and last frames.
    const std::vector<std::vector<unsigned>> cuts{{1}, {7}, {64}, {512}, {500, 1, 1342, 1, 896}};
    const std::vector<std::vector<unsigned>> reverseCuts{{1}, {7}, {64}, {512}, {906, 1, 1342, 1, 800}};
    for (const bool reverse : {false, true}) {
        for (const int latency : {30, 512}) {
            for (const auto& blocks : reverse ? reverseCuts : cuts) {
                SCOPED_TRACE(testing::Message() << "latency " << latency << ", blocks of " << blocks.front()
                                                << (reverse ? ", in reverse" : ""));
                const std::int64_t first = reverse ? 200 : 500;
                Host host({.mMaxBlock = 2048, .mStartFrame = first});
                const Generator track
                    = MakeCrossfadeTrack(host, latency, kLowPass, kIncomingOrigin, kEnd + 1000);
                // Forwards `Preroll` primes the start; in reverse the first pull leads in. A clone made then has
                // effects of its own, fed nothing, and leads them in at its first pull.
                if (!reverse)
                    track->Preroll();
                const Generator clone = track->Clone();
                const auto frames = static_cast<unsigned>(kEnd - first);
                for (const Generator& generator : {track, clone})
                    EXPECT_TRUE(
                        Holds(Pull(generator, first, frames, {.mReverse = reverse, .mBlocks = blocks}),
                            model(first, kEnd, reverse), 1e-4f));
            }
        }
    }
}

} // namespace
} // namespace Cx::Testing
