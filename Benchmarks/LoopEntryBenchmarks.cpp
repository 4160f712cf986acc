#include "MixSession.h"
#include "Scoreboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace Cx::Benchmarks {
namespace {

using namespace CantrixFactory;
using Generator = InterfaceRef<IAudioGenerator>;

struct LinearFade final : Brel::Implements<LinearFade, IAudioTransition> {
    void GetGains(float inProgress, float* outOutgoingGain, float* outIncomingGain) override
    {
        *outOutgoingGain = 1.0f - inProgress;
        *outIncomingGain = inProgress;
    }
};

void Check(Result inResult)
{
    if (Failed(inResult))
        throw std::runtime_error("The session could not be built.");
}

using Context = InterfaceRef<IAudioRenderContext>;

TickTime AtFrame(std::int64_t inFrame)
{
    return TickTime::FromFrames(inFrame, kRate);
}

/// A clip of the media whose effect delays it by `inLatency` frames, made up for by as long an item offset.
Generator MakeClip(const Context& inContext, const InterfaceRef<Media>& inMedia, int inLatency)
{
    Generator source, item;
    InterfaceRef<IAudioProcessor> effect;
    Check(CreateAudioSourceRenderer(
        inContext, kRate, inMedia, Vq::kAudioChannelType_Stereo, kAllChannels, 0.0, nullptr, &source));
    Check(CreateAudioFilterRenderer(inContext, kRate, MakeDelay(inLatency), nullptr, false,
        {MakeConstant(false)}, kelomediatypes::CreateStereoChannelLayout(), &effect));
    Check(CreateRealtimeAudioClipTrackItemRenderer(inContext, kRate, source, {effect},
        MakePassThrough(inContext), 1.0, kRate, MakeSameTime(), AtFrame(inLatency), &item));
    return item;
}

/// 32 stereo tracks into one master, in a realtime context. Each track holds the items that its layout gives
/// it, in the order of time, between fillers.
class LoopSession {
public:
    static constexpr std::size_t kTracks = 32;

    using Layout = std::function<AudioTrackItemList(const Context& inContext, std::size_t inTrack)>;

    LoopSession(unsigned inBlockFrames, const Layout& inLayout)
    {
        Context context;
        Check(CreateAudioRenderContext(inBlockFrames, true, false, kTime_Zero, kTime_Zero, kTime_Zero, 32,
            kTime_Zero, &mPrefetcher, {}, false, false, false, false,
            kelomediatypes::kRenderQuality_CubicHigh, &context));
        AudioGeneratorList tracks;
        for (std::size_t i = 0; i < kTracks; ++i) {
            AudioTrackItemList items = inLayout(context, i);
            items.push_back(CreateSilentAudioTrackRenderableItem(items.back()->GetEnd(), kTime_Max, kRate));
            items.insert(items.begin(),
                CreateSilentAudioTrackRenderableItem(kTime_Min, items.front()->GetStart(), kRate));
            Check(CreateAudioClipTrackRenderer(context, kRate, items, nullptr,
                Brel::MakeObject<Brel::AtomicValue>(), {}, MakePassThrough(context),
                kelomediatypes::CreateStereoChannelLayout(), &tracks.emplace_back()));
        }
        const AudioChannelLayout stereo = kelomediatypes::CreateStereoChannelLayout();
        Generator inlet;
        Check(CreateAudioTrackInletRenderer(context, kRate, {tracks.begin(), tracks.end()}, stereo, &inlet));
        Check(
            CreateAudioMixTrackRenderer(context, kRate, inlet, nullptr, Brel::MakeObject<Brel::AtomicValue>(),
                {}, MakePassThrough(context), stereo, &tracks.emplace_back()));
        Check(CreateAudioTrackGroupRenderer(context, kRate, tracks,
            TrackGroupDelays(tracks.size(), TrackDelays(1)), std::vector<TickTime>(tracks.size()), stereo,
            nullptr, &mSequence));
        context->ReleaseConstructor();
        mOutput.Init(2, inBlockFrames);
    }

    void Loop(std::int64_t inStart, std::int64_t inEnd)
    {
        mPrefetcher.mLoopStart = AtFrame(inStart);
        mPrefetcher.mLoopEnd = AtFrame(inEnd);
        mPrefetcher.mLoopActive = true;
    }

    void Pull(std::int64_t inFrame, unsigned inFrames)
    {
        mOutput.SetUseSize(inFrames);
        mSequence->GetAudio(AtFrame(inFrame), mOutput, false);
    }

    const AudioBuffer& GetOutput() const { return mOutput; }

private:
    Prefetcher mPrefetcher;
    Generator mSequence;
    AudioBuffer mOutput;
};

constexpr std::int64_t kCut = kMediaFrames / 2;

/// Two clips of each track meet at one cut, or in a fade of so many frames around it, each clip with an
/// effect that delays it by 256 to 2048 frames. The delays differ from track to track.
LoopSession::Layout LayOutCut(std::int64_t inFadeFrames)
{
    return [=](const Context& inContext, std::size_t inTrack) {
        const auto media = GetMedia(2 * LoopSession::kTracks);
        const int latency = 256 + static_cast<int>(inTrack * 571 % 1793);
        const std::int64_t fadeStart = kCut - inFadeFrames / 2;
        const std::int64_t fadeEnd = fadeStart + inFadeFrames;
        const Generator outgoing = MakeClip(inContext, media[2 * inTrack], latency);
        const Generator incoming = MakeClip(inContext, media[2 * inTrack + 1], latency);
        AudioTrackItemList items;
        items.emplace_back(outgoing)->SetTimes(kTime_Zero, AtFrame(fadeStart), kTime_Zero, kRate);
        if (inFadeFrames > 0) {
            // As a host lays out a fade: each side plays at its own time.
            Generator fade;
            Check(CreateAudioTransitionRenderer(inContext, kRate, Brel::MakeRef<LinearFade>(), outgoing,
                incoming, kTime_Zero, AtFrame(fadeStart), AtFrame(fadeStart), AtFrame(inFadeFrames), &fade));
            items.emplace_back(fade)->SetTimes(
                AtFrame(fadeStart), AtFrame(fadeEnd), AtFrame(fadeStart), kRate);
        }
        items.emplace_back(incoming)->SetTimes(
            AtFrame(fadeEnd), AtFrame(2 * kCut), AtFrame(fadeStart), kRate);
        return items;
    };
}

/// A loop of two seconds, from the end of the first.
constexpr std::int64_t kDenseLoopStart = kMediaFrames, kDenseLoopEnd = 3 * kMediaFrames;

/// So many clips a track of 40 to 200 frames, spread over the loop with gaps between them, each with an effect
/// that delays it by `inFewest` to `inMost` frames. Lengths, places and delays differ from clip to clip and from
/// track to track, and each clip reads its media from another place.
LoopSession::Layout LayOutDenseClips(std::int64_t inClips, int inFewest, int inMost)
{
    return [=](const Context& inContext, std::size_t inTrack) {
        const auto track = static_cast<std::int64_t>(inTrack);
        const std::int64_t spacing = (kDenseLoopEnd - kDenseLoopStart) / inClips;
        AudioTrackItemList items;
        for (std::int64_t clip = 0; clip < inClips; ++clip) {
            const std::int64_t length = 40 + (track * 37 + clip * 61) % 161;
            const std::int64_t start
                = kDenseLoopStart + clip * spacing + (track * 53 + clip * 29) % (spacing - 200);
            const int latency
                = inFewest + static_cast<int>((track * 571 + clip * 97) % (inMost - inFewest + 1));
            const std::int64_t read = 2048 + (track * 131 + clip * 211) % 40'000;
            const Generator item = MakeClip(inContext, GetMedia(1, inTrack)[0], latency);
            items.emplace_back(item)->SetTimes(
                AtFrame(start), AtFrame(start + length), AtFrame(start - read), kRate);
        }
        return items;
    };
}

using Clock = std::chrono::steady_clock;

/// Plays one pass over the loop, cutting the last pull at the loop's end. Each block is timed, and keeps its
/// fastest time over the passes: the least disturbed.
void TimePass(LoopSession& ioSession, std::int64_t inStart, std::int64_t inEnd, unsigned inBlockFrames,
    std::vector<Clock::duration>& ioFastest)
{
    std::size_t block = 0;
    for (std::int64_t frame = inStart; frame < inEnd; frame += inBlockFrames, ++block) {
        const Clock::time_point start = Clock::now();
        ioSession.Pull(frame, static_cast<unsigned>(std::min<std::int64_t>(inBlockFrames, inEnd - frame)));
        benchmark::DoNotOptimize(ioSession.GetOutput()[0]);
        benchmark::ClobberMemory();
        const Clock::duration time = Clock::now() - start;
        if (block == ioFastest.size())
            ioFastest.push_back(time);
        ioFastest[block] = std::min(ioFastest[block], time);
    }
}

/// The costliest block against the median of the ordinary ones, which are those from `inFirstOrdinary` to
/// `inEndOrdinary`.
double MeasureCostliest(
    const std::vector<Clock::duration>& inBlocks, std::size_t inFirstOrdinary, std::size_t inEndOrdinary)
{
    std::vector<Clock::duration> ordinary(inBlocks.begin() + static_cast<std::ptrdiff_t>(inFirstOrdinary),
        inBlocks.begin() + static_cast<std::ptrdiff_t>(inEndOrdinary));
    std::ranges::nth_element(ordinary, ordinary.begin() + std::ssize(ordinary) / 2);
    return std::chrono::duration<double>(std::ranges::max(inBlocks)).count()
        / std::chrono::duration<double>(ordinary[ordinary.size() / 2]).count();
}

/// For each repetition of a benchmark, its costliest block against an ordinary one.
std::map<std::string, std::vector<double>> sCostliestBlocks;

/// The median over the repetitions.
double GetCostliestBlock(const std::string& inBenchmark)
{
    std::vector<double> ratios = sCostliestBlocks[inBenchmark];
    if (ratios.empty())
        return NAN;
    std::ranges::nth_element(ratios, ratios.begin() + ratios.size() / 2);
    return ratios[ratios.size() / 2];
}

/// Notes a repetition's ratio under the benchmark's name and its first arguments.
void NoteCostliest(benchmark::State& ioState, std::string inName, std::size_t inArguments, double inRatio)
{
    ioState.counters["costliest"] = inRatio;
    for (std::size_t i = 0; i < inArguments; ++i) {
        inName += '/';
        inName += std::to_string(ioState.range(i));
    }
    sCostliestBlocks[inName].push_back(inRatio);
}

/// Plays a loop of 5000 frames over the cut, pass after pass, and notes the costliest block against the
/// median block, an ordinary one. The arguments are the frames of a block and of the fade.
void LoopOverACut(benchmark::State& ioState)
{
    constexpr std::int64_t kStart = kCut - 2500;
    constexpr std::int64_t kEnd = kCut + 2500;
    const auto blockFrames = static_cast<unsigned>(ioState.range(0));
    LoopSession session(blockFrames, LayOutCut(ioState.range(1)));
    session.Loop(kStart, kEnd);
    session.Pull(kStart - blockFrames, blockFrames);

    std::vector<Clock::duration> fastest;
    for (auto _ : ioState)
        TimePass(session, kStart, kEnd, blockFrames, fastest);
    NoteCostliest(ioState, "LoopOverACut", 2, MeasureCostliest(fastest, 0, fastest.size()));
}

/// Plays the loop over dense clips pass after pass, after one that is not timed, so that the host's wrap
/// enters each timed pass. Notes the costliest block against the median of the ordinary ones: those farther
/// from the loop's points than any offset reaches. The arguments are the frames of a block, the clips of a
/// track, and the fewest and most frames that an effect delays.
void LoopOverDenseClips(benchmark::State& ioState)
{
    const auto blockFrames = static_cast<unsigned>(ioState.range(0));
    const auto most = static_cast<int>(ioState.range(3));
    LoopSession session(
        blockFrames, LayOutDenseClips(ioState.range(1), static_cast<int>(ioState.range(2)), most));
    session.Loop(kDenseLoopStart, kDenseLoopEnd);
    session.Pull(kDenseLoopStart - blockFrames, blockFrames);

    std::vector<Clock::duration> fastest;
    TimePass(session, kDenseLoopStart, kDenseLoopEnd, blockFrames, fastest);
    fastest.clear();
    for (auto _ : ioState)
        TimePass(session, kDenseLoopStart, kDenseLoopEnd, blockFrames, fastest);
    const auto pass = static_cast<std::size_t>(kDenseLoopEnd - kDenseLoopStart);
    const std::size_t firstOrdinary = (static_cast<std::size_t>(most) + blockFrames - 1) / blockFrames;
    const std::size_t endOrdinary = (pass - static_cast<std::size_t>(most)) / blockFrames;
    NoteCostliest(ioState, "LoopOverDenseClips", 4, MeasureCostliest(fastest, firstOrdinary, endOrdinary));
}

/// Plays some blocks inside the first clips of the cut, then seeks within them, turn after turn, and notes the
/// block after the seek against an ordinary one, each at its fastest. The seek leads each clip in over its
/// offset, 1150 frames on average, so its floor is rendering those frames once: (1150 + 64) / 64 blocks of 64
/// frames, (1150 + 512) / 512 of 512. The argument is the frames of a block.
void SeekInsideClips(benchmark::State& ioState)
{
    constexpr std::int64_t kPlaces[] = {6000, 15000};
    constexpr int kBlocksAtAPlace = 16;
    const auto blockFrames = static_cast<unsigned>(ioState.range(0));
    LoopSession session(blockFrames, LayOutCut(0));
    session.Pull(kPlaces[1], blockFrames);

    Clock::duration seek = Clock::duration::max();
    std::vector<Clock::duration> fastest(kBlocksAtAPlace - 1, Clock::duration::max());
    for (auto _ : ioState) {
        for (const std::int64_t place : kPlaces) {
            for (int block = 0; block < kBlocksAtAPlace; ++block) {
                const Clock::time_point start = Clock::now();
                session.Pull(place + std::int64_t{block} * blockFrames, blockFrames);
                benchmark::DoNotOptimize(session.GetOutput()[0]);
                benchmark::ClobberMemory();
                const Clock::duration time = Clock::now() - start;
                Clock::duration& slot = block == 0 ? seek : fastest[static_cast<std::size_t>(block) - 1];
                slot = std::min(slot, time);
            }
        }
    }
    std::ranges::nth_element(fastest, fastest.begin() + std::ssize(fastest) / 2);
    const double ratio = std::chrono::duration<double>(seek).count()
        / std::chrono::duration<double>(fastest[fastest.size() / 2]).count();
    NoteCostliest(ioState, "SeekInsideClips", 1, ratio);
}

BENCHMARK(LoopOverACut)->Args({64, 0})->Args({512, 0})->Args({64, 1000})->Args({512, 1000});
BENCHMARK(LoopOverDenseClips)
    ->Args({64, 100, 256, 2048})
    ->Args({512, 100, 256, 2048})
    ->Args({64, 100, 16, 39})
    ->Args({512, 100, 16, 39})
    ->Args({64, 400, 256, 2048})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SeekInsideClips)->Arg(64)->Arg(512)->Iterations(8);

[[maybe_unused]] const bool kFigures[] = {
    AddFigure({"loop over a cut, offsets up to 2048: costliest block of a pass, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverACut/64/0"); }}),
    AddFigure({"loop over a cut, offsets up to 2048: costliest block of a pass, 512 frames", 2,
        [] { return GetCostliestBlock("LoopOverACut/512/0"); }}),
    AddFigure({"the same over a fade of 1000 frames, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverACut/64/1000"); }}),
    AddFigure({"the same over a fade of 1000 frames, 512 frames", 2,
        [] { return GetCostliestBlock("LoopOverACut/512/1000"); }}),
    AddFigure({"dense loop, offsets 256 to 2048: costliest block of a pass, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverDenseClips/64/100/256/2048"); }}),
    AddFigure({"dense loop, offsets 256 to 2048: costliest block of a pass, 512 frames", 2,
        [] { return GetCostliestBlock("LoopOverDenseClips/512/100/256/2048"); }}),
    AddFigure({"dense loop, offsets 16 to 39: costliest block of a pass, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverDenseClips/64/100/16/39"); }}),
    AddFigure({"dense loop, offsets 16 to 39: costliest block of a pass, 512 frames", 2,
        [] { return GetCostliestBlock("LoopOverDenseClips/512/100/16/39"); }}),
    AddFigure({"the same with 400 clips a track, offsets 256 to 2048, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverDenseClips/64/400/256/2048"); }}),
    AddFigure({"a seek inside 32 tracks' clips, offsets 256 to 2048: its block, 64 frames", 19,
        [] { return GetCostliestBlock("SeekInsideClips/64"); }}),
    AddFigure({"the same at 512 frames", 3.3, [] { return GetCostliestBlock("SeekInsideClips/512"); }}),
};

} // namespace
} // namespace Cx::Benchmarks
