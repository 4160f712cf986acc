#include "Support/AllocationCounter.h"
#include "Support/Host.h"

#include <span>

// Under RealtimeSanitizer, such a function ends the process if it allocates, locks or calls the system.
#if __has_cpp_attribute(clang::nonblocking)
#define NONBLOCKING [[clang::nonblocking]]
#else
#define NONBLOCKING
#endif

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;

constexpr std::int64_t kEnd = 600;

InterfaceRef<Param> Moving(float inFrom, float inTo)
{
    return Automated({{0, inFrom}, {100, inTo}, {290, inFrom}, {450, inTo}});
}

/// Each panner on an item of its own, each item with another offset.
std::vector<Unknown> MakePannedItems(Host& ioHost)
{
    const AudioParameterList one{Moving(0.2f, 0.9f)};
    const AudioParameterList four{Moving(0.2f, 0.9f), Fixed(0.3f), Fixed(0.4f), Fixed(1)};
    const AudioChannelMatrix matrix{{0, {0, 3}}, {1, {1}}};
    const Panner panners[]
        = {ioHost.Pan(kPanProcessorType_StereoToStereo, one), ioHost.Pan(kPanProcessorType_MonoToStereo, one),
            ioHost.Pan(kPanProcessorType_StereoToMono), ioHost.Pan(kPanProcessorType_MonoTo51, four),
            ioHost.Pan(kPanProcessorType_StereoTo51, four), ioHost.Pan(kPanProcessorType_51ToMono),
            ioHost.Pan(kPanProcessorType_51ToStereo), ioHost.Pan(kPanProcessorType_16ChannelTo51),
            ioHost.Pan(kPanProcessorType_Balance, one), ioHost.Route(kPanProcessorType_MonoTo51, 6, matrix),
            ioHost.Route(kPanProcessorType_MonoTo16Channel, 8, matrix, one),
            ioHost.Route(kPanProcessorType_StereoTo16Channel, 32, matrix, one),
            ioHost.Route(kPanProcessorType_51To16Channel, 4, matrix), ioHost.Convert(2, 6)};

    std::vector<Unknown> items;
    for (const Panner& panner : panners) {
        const auto offset = static_cast<std::int64_t>(items.size() * 4);
        items.push_back(ioHost.RealtimeItem(
            ioHost.Play(panner->GetNumInputChannels()), {.mPanner = panner, .mOffset = offset}));
    }
    return items;
}

/// Every kind of source, in one clip.
Generator MakeClip(Host& ioHost)
{
    const Generator content = ioHost.Build(CreateAudioContentRenderer, kRate,
        ioHost.Play(Brel::MakeRef<Stream>(), 1), true, Frames(-30), kTime_Zero, nullptr);
    const AudioGeneratorList cameras{
        ioHost.Play(Brel::MakeRef<Source>(), 0), Create<IAudioGenerator>(CreateSilentRenderer, Layout(1))};
    const Generator multicam = ioHost.Build(
        CreateAudioContentMulticamRenderer, kRate, cameras, MakeSwitch(), true, Frames(-7), kTime_Zero);
    return ioHost.Build(CreateAudioClipRenderer,
        AudioClipSourceMap{{content, {{0, 0}}}, {multicam, {{1, 0}}}}, Layout(2), Frames(3), 0.5f, 1.0);
}

/// Every kind of item and processor, with a send to a bus, and delays.
Generator MakeSequence(Host& ioHost, const Unknown& inKey)
{
    const Generator fast
        = ioHost.RealtimeItem(MakeClip(ioHost), {.mEffects = {ioHost.Fader({Moving(1, 2)})}, .mSpeed = 2.7});
    const Generator slow = ioHost.RealtimeItem(
        ioHost.Play(6), {.mPanner = ioHost.Pan(kPanProcessorType_51ToStereo), .mSpeed = 0.1, .mOffset = 5});
    const Generator fade = ioHost.Build(CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(), fast,
        slow, kTime_Zero, Frames(200), Frames(200), Frames(100));

    const auto sendKey = Brel::MakeRef<Key>();
    const Generator track
        = ioHost.ClipTrack({Place(fast, 0, 200), Place(fade, 200, 300, 200), Place(slow, 300, 500, 200)},
            {.mProcessors = {ioHost.Filter(Brel::MakeRef<Effect>(1.0f, 9), {Moving(0, 1), Moving(1, 2)}),
                 ioHost.Matrix({{0, {1}}, {1, {0}}}),
                 ioHost.Send(sendKey, {Moving(1, 2), Moving(0, 1)},
                     ioHost.Pan(kPanProcessorType_StereoToStereo, {Fixed(0.3f)})),
                 ioHost.Tap(Brel::MakeRef<Meter>())}});
    const Generator bus
        = ioHost.Bus({sendKey}, {.mProcessors = {ioHost.Fader({Moving(1, 2), Moving(1, 0)})}});
    return ioHost.Group({{track, {4, 70}, 9}, {bus, {3}}, {ioHost.Bus({track, bus})}}, 2, inKey);
}

/// At the top, where the loop is, offsets of tracks and of items push frames out of it at many points. A bus
/// with an offset and automation of its own takes the parts of what a track sends it.
Generator MakeEverything(Host& ioHost)
{
    const auto key = Brel::MakeRef<Key>();
    const auto sendKey = Brel::MakeRef<Key>();
    const Generator nested = ioHost.ClipTrack(
        ioHost.RealtimeItem(ioHost.Nested([&] { return MakeSequence(ioHost, key); }), {.mOffset = 30}),
        {.mProcessors = {ioHost.Send(sendKey, {Moving(1, 2)}), ioHost.Fader({Moving(1, 0)})}});
    const Generator cloned = ioHost.ClipTrack(
        ioHost.RealtimeItem(ioHost.Nested([&] { return ioHost.GroupAgain(key); }), {.mOffset = 11}));
    const Generator live = ioHost.Below([&] { return MakeSequence(ioHost, nullptr); });
    const Generator panned = ioHost.Bus(MakePannedItems(ioHost),
        {.mPanner = ioHost.Pan(kPanProcessorType_16ChannelToMono), .mNumChannels = 32});
    const Generator bus = ioHost.Bus({sendKey}, {.mProcessors = {ioHost.Fader({Moving(2, 1)})}});
    return ioHost.Group({{nested, {0, 0}, 45}, {cloned, {0}, 20}, {panned, {0}, 3}, {bus, {0}, 7},
        {ioHost.Bus({nested, cloned, panned, live, bus})}});
}

/// Plays there and back in blocks of these sizes, over and over, and tells whether anything was heard.
bool PlayBothWays(
    IAudioGenerator& ioGraph, AudioBuffer& ioBlock, std::span<const unsigned> inSizes) NONBLOCKING
{
    bool sounded = false;
    for (const bool reverse : {false, true}) {
        std::size_t count = 0;
        for (std::int64_t done = -50; done < kEnd; done += ioBlock.GetBufferSize()) {
            ioBlock.SetUseSize(inSizes[count++ % inSizes.size()]);
            ioGraph.GetAudio(
                Frames(reverse ? kEnd - done - ioBlock.GetBufferSize() : done), ioBlock, reverse);
            sounded = sounded || (ioBlock.GetBufferSize() > 0 && ioBlock[0][0] != 0.0f);
        }
    }
    return sounded;
}

/// Plays in blocks of many sizes first, whose edges fall everywhere, then of one frame, then of the largest.
void ExpectSafePulls(Host& ioHost, const Generator& inGraph)
{
    ioHost.mContext->ReleaseConstructor();
    const unsigned largest = ioHost.mContext->GetMaxBufferSize();
    std::vector<unsigned> many;
    for (unsigned i = 0; i <= largest; ++i)
        many.push_back(i * 37 % (largest + 1));
    const std::vector<unsigned> passes[] = {many, {1}, {largest}};

    AudioBuffer block = MakeBuffer(2, largest);
    const AllocationCounter counter;
    bool sounded = false;
    for (const std::vector<unsigned>& sizes : passes)
        sounded = PlayBothWays(*inGraph, block, sizes) || sounded;
    EXPECT_EQ(counter.GetAllocations(), 0);
    EXPECT_EQ(counter.GetLiveBlocks(), 0) << "Nor may it free anything.";
    EXPECT_TRUE(sounded);
}

TEST(RealtimeSafety, OfEveryRendererFromTheFirstPullOn)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    // A loop shorter than the offsets cuts a pull into a part for each pass.
    for (const std::int64_t loopEnd : {550, 120}) {
        Host host;
        host.mPrefetcher
            = {.mRanges = {}, .mLoopStart = Frames(100), .mLoopEnd = Frames(loopEnd), .mLoopActive = true};
        ExpectSafePulls(host, MakeEverything(host));
    }
}

TEST(RealtimeSafety, OfRunningClipsAheadOfTheLoopAndLeadingInAtAJump)
{
    // Clips meet inside the loop and in a fade over its end, so the loop enters them and they run ahead over
    // the last frames of each pass. Every play starts inside a clip with an offset: a jump, which leads in. The
    // pending ranges announce what the run-aheads read.
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    Host host;
    host.mPrefetcher = {.mPending = true,
        .mRanges = {{Frames(250), Frames(300)}, {Frames(480), Frames(550)}},
        .mLoopStart = Frames(100),
        .mLoopEnd = Frames(550),
        .mLoopActive = true};
    const auto clip = [&](int inLatency) {
        return host.RealtimeItem(host.Play(2, Sine(437)),
            {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, inLatency))}, .mOffset = inLatency});
    };
    const Generator first = clip(30);
    const Generator second = clip(45);
    const Generator third = clip(70);
    const Generator fade = host.Build(CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(), second,
        third, Frames(300), Frames(500), Frames(500), Frames(100));
    const Generator track = host.ClipTrack({Place(first, -1000, 300), Place(second, 300, 500, 300),
        Place(fade, 500, 600, 500), Place(third, 600, 2000, 500)});
    ExpectSafePulls(host, host.Group({{track}, {host.Bus({track})}}));
}

TEST(RealtimeSafety, OfPassingOnPendingPrefetches)
{
    // Only buffered sources here: to wake the prefetch worker is the one system call that a pull may make.
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    Host host;
    host.mPrefetcher.mPending = true;
    host.mPrefetcher.mRanges = {{Frames(-10), Frames(900)}};
    const Generator track = host.ClipTrack(host.RealtimeItem(host.Play(), {.mSpeed = 2}));
    ExpectSafePulls(host, host.Group({{track}, {host.Bus({track, host.Play()})}}));
}

TEST(RealtimeSafety, OfTimeAlteredItemsToo)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    for (const double timeScalerSpeed : {0.0, 3.0, 0.8}) {
        Host host({.mRealtime = false});
        ExpectSafePulls(host,
            host.TimeAlteredItem(host.Play(2, Sine(440)),
                {.mEffects = {host.Fader({Moving(1, 2)})}, .mSpeed = 3}, {timeScalerSpeed}));
    }
}

} // namespace
} // namespace Cx::Testing
