#include "MixSession.h"
#include "Scoreboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Cx::Benchmarks {
namespace {

/// The least that mixing can cost: each block is copied to scratch and added, scaled, to the output.
class Floor {
public:
    Floor(std::span<const InterfaceRef<Media>> inMedia, unsigned inBlockFrames)
        : mMedia(inMedia)
    {
        mScratch.Init(2, inBlockFrames);
        mOutput.Init(2, inBlockFrames);
    }

    void Pull(std::int64_t inFrame)
    {
        const unsigned frames = mOutput.GetBufferSize();
        for (unsigned channel = 0; channel < 2; ++channel)
            std::fill_n(mOutput[channel], frames, 0.0f);
        for (const auto& media : mMedia) {
            for (unsigned channel = 0; channel < 2; ++channel)
                std::copy_n(media->GetSamples(channel) + inFrame, frames, mScratch[channel]);
            for (unsigned channel = 0; channel < 2; ++channel) {
                const float* scratch = mScratch[channel];
                float* output = mOutput[channel];
                for (std::size_t i = 0; i < frames; ++i)
                    output[i] += scratch[i] * 0.7f;
            }
        }
    }

    const AudioBuffer& GetOutput() const { return mOutput; }

private:
    std::span<const InterfaceRef<Media>> mMedia;
    AudioBuffer mScratch;
    AudioBuffer mOutput;
};

/// Plays the frames from `inFirst` up to `inEnd`, block by block and over and over.
template <class Mixer>
void Play(benchmark::State& ioState, Mixer& ioMixer, std::int64_t inFirst, std::int64_t inEnd)
{
    const unsigned frames = ioMixer.GetOutput().GetBufferSize();
    std::int64_t frame = inFirst;
    for (auto _ : ioState) {
        ioMixer.Pull(frame);
        benchmark::DoNotOptimize(ioMixer.GetOutput()[0]);
        benchmark::ClobberMemory();
        frame = frame + 2 * frames <= inEnd ? frame + frames : inFirst;
    }
}

/// The arguments are the tracks and the frames of a block. Each thread has media and a mixer of its own.
template <class Mixer>
void Mix(benchmark::State& ioState)
{
    const auto tracks = static_cast<std::size_t>(ioState.range(0));
    const auto media = GetMedia(tracks, tracks * ioState.thread_index());
    const auto frames = static_cast<unsigned>(ioState.range(1));
    Mixer mixer(media, frames);
    Play(ioState, mixer, 0, kMediaFrames);

    // A mixer that skipped its work would win. The balance leaves the left channel to the fader alone.
    Floor floor(media, frames);
    floor.Pull(0);
    mixer.Pull(0);
    if (!std::equal(floor.GetOutput()[0], floor.GetOutput()[0] + frames, mixer.GetOutput()[0]))
        ioState.SkipWithError("The mix is wrong.");
}

/// Pulls `inFrames` at `inFrame`, and keeps the seconds that it took in `ioFastest` if they are fewer.
void TimePull(MixSession& ioSession, std::int64_t inFrame, unsigned inFrames, double& ioFastest)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    ioSession.Pull(inFrame, inFrames);
    benchmark::DoNotOptimize(ioSession.GetOutput()[0]);
    benchmark::ClobberMemory();
    ioFastest = std::fmin(ioFastest, std::chrono::duration<double>(Clock::now() - start).count());
}

/// Each block's fastest time over the turns, in seconds, for two mixes that play the same frames.
struct SideBySide {
    std::vector<double> mOurs;
    std::vector<double> mYardstick;

    double GetRatio() const
    {
        return std::accumulate(mOurs.begin(), mOurs.end(), 0.0)
            / std::accumulate(mYardstick.begin(), mYardstick.end(), 0.0);
    }
};

/// Plays the whole blocks from `inFirst` up to `inEnd` once on each mix, timing each block but the first: that
/// one jumps. Every other turn the yardstick plays first, so that neither side always follows the other.
void PlaySideBySide(MixSession& ioOurs, MixSession& ioYardstick, std::int64_t inFirst, std::int64_t inEnd,
    bool inOursFirst, SideBySide& ioFastest)
{
    const unsigned frames = ioOurs.GetOutput().GetBufferSize();
    const auto blocks = static_cast<std::size_t>((inEnd - inFirst) / frames);
    const auto playPass = [&](MixSession& ioSession, std::vector<double>& ioTimes) {
        ioTimes.resize(blocks - 1, INFINITY);
        ioSession.Pull(inFirst);
        for (std::size_t block = 1; block < blocks; ++block)
            TimePull(
                ioSession, inFirst + static_cast<std::int64_t>(block * frames), frames, ioTimes[block - 1]);
    };
    if (inOursFirst)
        playPass(ioOurs, ioFastest.mOurs);
    playPass(ioYardstick, ioFastest.mYardstick);
    if (!inOursFirst)
        playPass(ioOurs, ioFastest.mOurs);
}

/// For each size of block, with delays on the items or without, the ratio of `ItemOffsets` by repetition.
std::map<std::pair<std::int64_t, bool>, std::vector<double>> sItemOffsetRatios;

double GetMedian(std::vector<double> inValues)
{
    if (inValues.empty())
        return NAN;
    std::ranges::nth_element(inValues, inValues.begin() + std::ssize(inValues) / 2);
    return inValues[inValues.size() / 2];
}

/// The median ratio of `ItemOffsets` at so many frames, with delays or without.
std::function<double()> GetItemOffsetRatio(std::int64_t inFrames, bool inDelays)
{
    return [=] { return GetMedian(sItemOffsetRatios[{inFrames, inDelays}]); };
}

/// The mix of `Mix` in straight play with its items reading ahead by 32 to 2048 frames, against the same mix
/// with each item where it reads the same frames with no offset: so the yardstick sounds the same, and reads
/// its media at the same places. The first argument is the frames of a block. Each turn plays a pass over the media on
/// each side, stopping short of its end by the longest offset. A pass starts with a jump, which leads each primed
/// clip in over its offset, and is left out: `SeekInsideClips` times jumps. So little sets the two apart that only
/// blocks timed side by side, each at its fastest, tell it from the moods of the machine. The second argument
/// gives each item on both sides a delay as long as the offset: only the offsets make it up, and only their clips
/// prime it, while the delays' own work is the same on both sides. The mixes then sound the same once the
/// longest delay has been filled.
void ItemOffsets(benchmark::State& ioState)
{
    constexpr std::int64_t kLongestOffset = 2048;
    const auto frames = static_cast<unsigned>(ioState.range(0));
    const bool delays = ioState.range(1) != 0;
    // On the heap, as a host holds them.
    const auto offsets = std::make_unique<MixSession>(
        GetMedia(64), frames, SessionShape{.mOffsets = Offsets::kLongItems, .mDelays = delays});
    const auto none = std::make_unique<MixSession>(
        GetMedia(64), frames, SessionShape{.mOffsets = Offsets::kLongItemsInPlace, .mDelays = delays});
    for (std::int64_t frame = 0; frame <= (delays ? kLongestOffset : 0); frame += frames) {
        offsets->Pull(frame);
        none->Pull(frame);
    }
    for (unsigned channel = 0; channel < 2; ++channel) {
        const float* samples = offsets->GetOutput()[channel];
        if (!std::equal(samples, samples + frames, none->GetOutput()[channel]))
            ioState.SkipWithError("The mixes with and without offsets differ.");
    }

    SideBySide fastest;
    bool oursFirst = true;
    for (auto _ : ioState) {
        PlaySideBySide(*offsets, *none, 0, kMediaFrames - kLongestOffset, oursFirst, fastest);
        oursFirst = !oursFirst;
    }
    sItemOffsetRatios[{frames, delays}].push_back(fastest.GetRatio());
    ioState.counters["ratio"] = fastest.GetRatio();
}

void Gaps(benchmark::State& ioState)
{
    MixSession session(GetMedia(64), 512);
    Play(ioState, session, kMediaFrames, 2 * kMediaFrames);
}

/// Plays the later half of a track of so many clips.
void Clips(benchmark::State& ioState)
{
    const std::int64_t clips = ioState.range(0);
    MixSession session(GetMedia(1), 512, {.mClipsPerTrack = static_cast<unsigned>(clips)});
    Play(ioState, session, clips / 2 * kMediaFrames, clips * kMediaFrames);
}

/// One pass over a short loop that is no whole number of blocks, of a mix whose tracks have offsets. The host
/// cuts its last pull at the loop's end, whether or not it loops: the argument says whether it does.
void Looping(benchmark::State& ioState)
{
    constexpr unsigned kBlockFrames = 512;
    constexpr std::int64_t kStart = 10'000;
    constexpr std::int64_t kEnd = kStart + 4000;
    MixSession session(GetMedia(64), kBlockFrames, {.mOffsets = Offsets::kVaried});
    if (ioState.range(0) != 0)
        session.Loop(kStart, kEnd);
    for (auto _ : ioState) {
        for (std::int64_t frame = kStart; frame < kEnd; frame += kBlockFrames) {
            session.Pull(frame, static_cast<unsigned>(std::min<std::int64_t>(kBlockFrames, kEnd - frame)));
            benchmark::DoNotOptimize(session.GetOutput()[0]);
            benchmark::ClobberMemory();
        }
    }
}

/// Plays the loop from `inStart` to `inEnd` once to warm up, and then once an iteration. Each block keeps its
/// fastest time, the one least disturbed.
void TimePasses(benchmark::State& ioState, MixSession& ioSession, std::int64_t inStart, std::int64_t inEnd,
    unsigned inFrames, std::vector<double>& ioFastest)
{
    ioFastest.resize(static_cast<std::size_t>((inEnd - inStart + inFrames - 1) / inFrames), INFINITY);
    const auto playPass = [&] {
        for (std::size_t block = 0; block < ioFastest.size(); ++block) {
            const std::int64_t frame = inStart + static_cast<std::int64_t>(block * inFrames);
            TimePull(ioSession, frame, static_cast<unsigned>(std::min<std::int64_t>(inFrames, inEnd - frame)),
                ioFastest[block]);
        }
    };
    playPass();
    for (auto _ : ioState)
        playPass();
}

/// For each size of block, the costliest block of `CostliestWrapBlock` against an ordinary one, by repetition.
std::map<std::int64_t, std::vector<double>> sCostliestWrapBlocks;

/// The loop of `Looping`, pass after pass at each size of block, after one that warms up. Each block keeps its
/// fastest time, and the costliest is set against the median of the ordinary ones: those farther from the loop's
/// points than the longest offset, of 100 frames, reaches. In the last blocks of a pass every track's offset
/// wraps, and each track is cut where its own does.
void CostliestWrapBlock(benchmark::State& ioState)
{
    constexpr std::int64_t kStart = 10'000, kEnd = kStart + 4000, kReach = 100;
    const auto frames = static_cast<unsigned>(ioState.range(0));
    MixSession session(GetMedia(64), frames, {.mOffsets = Offsets::kVaried});
    session.Loop(kStart, kEnd);
    std::vector<double> fastest;
    TimePasses(ioState, session, kStart, kEnd, frames, fastest);
    std::vector<double> ordinary(fastest.begin() + (kReach + frames - 1) / frames,
        fastest.begin() + (kEnd - kStart - kReach) / frames);
    std::ranges::nth_element(ordinary, ordinary.begin() + std::ssize(ordinary) / 2);
    sCostliestWrapBlocks[frames].push_back(std::ranges::max(fastest) / ordinary[ordinary.size() / 2]);
    ioState.counters["costliest"] = sCostliestWrapBlocks[frames].back();
}

/// For each size of block, the time of each block of a loop pass in its fastest pass, which is the one least
/// disturbed.
std::map<std::int64_t, std::vector<double>> sFastestBlocks;

/// Each iteration is one pass over a loop of two seconds, after one that warms up, of 64 tracks with offsets
/// of 0 to 2048 frames that send to 4 buses. Each block is timed.
void CostliestLoopBlock(benchmark::State& ioState)
{
    constexpr std::int64_t kStart = kMediaFrames, kEnd = 3 * kMediaFrames;
    const auto frames = static_cast<unsigned>(ioState.range(0));
    MixSession session(GetMedia(64), frames, {.mClipsPerTrack = 4, .mOffsets = Offsets::kLong, .mBuses = 4});
    session.Loop(kStart, kEnd);

    TimePasses(ioState, session, kStart, kEnd, frames, sFastestBlocks[frames]);
}

/// The costliest block of a pass against the median block.
double MeasureCostliestBlock(std::int64_t inFrames)
{
    std::vector<double> blocks = sFastestBlocks[inFrames];
    if (blocks.empty())
        return NAN;
    const double costliest = std::ranges::max(blocks);
    std::ranges::nth_element(blocks, blocks.begin() + std::ssize(blocks) / 2);
    return costliest / blocks[blocks.size() / 2];
}

void Build(benchmark::State& ioState)
{
    const auto media = GetMedia(static_cast<std::size_t>(ioState.range(0)));
    for (auto _ : ioState) {
        const MixSession session(media, 512);
        benchmark::DoNotOptimize(&session);
    }
}

/// What a session takes from the heap for each track, with the host's parameter objects counted in.
double MeasureKibibytesPerTrack()
{
#ifdef __GLIBC__
    constexpr std::size_t kTracks = 1024;
    const auto getBytesInUse = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); };
    const auto media = GetMedia(kTracks);
    const double before = getBytesInUse();
    MixSession session(media, 512);
    session.Pull(0);
    return (getBytesInUse() - before) / kTracks / 1024;
#else
    return NAN;
#endif
}

double GetSpeedUpOnFourThreads(const std::string& inMixer)
{
    return SecondsOf(inMixer + "/64/512") / SecondsOf(inMixer + "OnFourThreads/64/512");
}

BENCHMARK(Mix<Floor>)->Name("Floor")->Args({64, 512})->Args({64, 64})->Args({1024, 512});
BENCHMARK(Mix<MixSession>)->Name("Mix")->Args({64, 512})->Args({64, 64})->Args({1024, 512});
BENCHMARK(Mix<Floor>)->Name("FloorOnFourThreads")->Args({64, 512})->Threads(4)->UseRealTime();
BENCHMARK(Mix<MixSession>)->Name("MixOnFourThreads")->Args({64, 512})->Threads(4)->UseRealTime();
BENCHMARK(ItemOffsets)->Args({64, 0})->Args({512, 0})->Args({64, 1})->Args({512, 1});
BENCHMARK(Gaps);
BENCHMARK(Clips)->Arg(10)->Arg(10'000);
BENCHMARK(Looping)->Arg(0)->Arg(1);
BENCHMARK(CostliestLoopBlock)->Arg(64)->Arg(512)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(CostliestWrapBlock)->Arg(64)->Arg(512)->Iterations(12);
BENCHMARK(Build)->Arg(64)->Arg(1024);

[[maybe_unused]] const bool kFigures[] = {
    AddRatio("64 tracks, 512-frame blocks, against the floor", 2, "Mix/64/512", "Floor/64/512"),
    AddRatio("64 tracks, 64-frame blocks, against the floor", 4, "Mix/64/64", "Floor/64/64"),
    AddRatio("1024 tracks, 512-frame blocks, against the floor", 2, "Mix/1024/512", "Floor/1024/512"),
    AddFigure({"64 tracks with item offsets of 32 to 2048, against none, 64-frame blocks", 1.10,
        GetItemOffsetRatio(64, false)}),
    AddFigure({"64 tracks with item offsets of 32 to 2048, against none, 512-frame blocks", 1.02,
        GetItemOffsetRatio(512, false)}),
    AddFigure({"the same with a delay on each item that its offset makes up for, 64-frame blocks", 1.10,
        GetItemOffsetRatio(64, true)}),
    AddFigure({"the same with a delay on each item that its offset makes up for, 512-frame blocks", 1.02,
        GetItemOffsetRatio(512, true)}),
    AddRatio("64 tracks in gaps, against the sounding mix", 1.0 / 3, "Gaps", "Mix/64/512"),
    AddRatio("playing a track of 10,000 clips, against one of 10", 1.25, "Clips/10000", "Clips/10"),
    AddRatio(
        "64 tracks with offsets looping 4000 frames, against not looping", 1.25, "Looping/1", "Looping/0"),
    AddFigure({"costliest of a loop pass's 64-frame blocks against their median", 2,
        [] { return MeasureCostliestBlock(64); }}),
    AddFigure({"costliest of a loop pass's 512-frame blocks against their median", 2,
        [] { return MeasureCostliestBlock(512); }}),
    AddFigure({"64 tracks with offsets looping 4000 frames: the block that wraps, 64 frames", 3.1,
        [] { return GetMedian(sCostliestWrapBlocks[64]); }}),
    AddFigure({"64 tracks with offsets looping 4000 frames: the block that wraps, 512 frames", 2.5,
        [] { return GetMedian(sCostliestWrapBlocks[512]); }}),
    AddFigure({"building 1024 tracks, against 64, per track", 2,
        [] { return (SecondsOf("Build/1024") / 1024) / (SecondsOf("Build/64") / 64); }}),
    AddFigure({"speed-up of 4 contexts on 4 threads, against the floor's", 0.8,
        [] { return GetSpeedUpOnFourThreads("Mix") / GetSpeedUpOnFourThreads("Floor"); },
        Figure::Bound::kAtLeast}),
    AddFigure({"memory per stereo track at 512 frames, in KiB", 24, MeasureKibibytesPerTrack}),
};

} // namespace
} // namespace Cx::Benchmarks
