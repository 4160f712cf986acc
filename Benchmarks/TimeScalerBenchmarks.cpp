/*
 * Times the Cantrix time scaler against Rubber Band's faster engine, with the same two arguments.
 * Both go through `TimeBlocks`, which owns the input tape and the output block and calls a lambda
 * for each block; the lambda reads as much tape as its engine needs. The quotients of the times
 * become two figures.
 */
#include "Scoreboard.h"

#include <Cantrix/Cantrix.h>

#include <benchmark/benchmark.h>
#include <rubberband/RubberBandStretcher.h>

#include <cmath>
#include <random>

// One iteration is one stereo block of output. The argument is the ratio in hundredths.

namespace Cx::Benchmarks {
namespace {

constexpr unsigned kChannels = 2;
constexpr unsigned kBlockFrames = 512;
constexpr unsigned kFramesPerSecond = 48000;

/// A tone with noise, round and round.
class Tape {
public:
    Tape()
    {
        // The default seed gives both engines the same tape. The tone's 0.0576 radians a frame are
        // about 440 Hz at 48 kHz.
        std::minstd_rand random;
        std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
        mSound.Init(kChannels, kFramesPerSecond);
        for (unsigned channel = 0; channel < kChannels; ++channel) {
            for (unsigned frame = 0; frame < kFramesPerSecond; ++frame)
                mSound[channel][frame] = 0.5f * std::sin(0.0576f * frame) + noise(random);
        }
        mView.Init(kChannels);
    }

    AudioBuffer& Read(unsigned inFrames)
    {
        // A read never straddles the end, so the last frames may go unused: after 93 reads of 512
        // the position is 47616, and the next read starts at 0. No read may exceed 48000 frames.
        if (mPosition + inFrames > mSound.GetBufferSize())
            mPosition = 0;
        mView.Assign(mSound, mPosition);
        mPosition += inFrames;
        return mView;
    }

private:
    AudioBuffer mSound;
    AudioSubBuffer mView;
    unsigned mPosition = 0;
};

/// Times `inRenderBlock(tape, output)` once the start latency is behind it.
template <class RenderBlock>
void TimeBlocks(benchmark::State& ioState, RenderBlock inRenderBlock)
{
    Tape tape;
    AudioBuffer output;
    output.Init(kChannels, kBlockFrames);
    // These 64 blocks are 32768 frames, about 0.68 s of output that is not timed.
    for (int block = 0; block < 64; ++block)
        inRenderBlock(tape, output);
    for (auto _ : ioState) {
        inRenderBlock(tape, output);
        benchmark::DoNotOptimize(output[0][0]);
    }
}

void TimeScaler(benchmark::State& ioState)
{
    const auto scaler = Brel::MakeRef<AudioTimeScalerFactory>()->CreateAudioTimeScaler(
        kelomediatypes::kRenderQuality_SincLow);
    scaler->Init(
        ioState.range(0) / 100.0, FrameRate::FromFramesPerSecond(kFramesPerSecond), kChannels, 1.0, 2048, 1);
    TimeBlocks(ioState, [&](Tape& ioTape, AudioBuffer& outBlock) {
        const unsigned needed = scaler->GetInputBufferSize(kBlockFrames);
        scaler->Process(ioTape.Read(needed), outBlock, needed, kBlockFrames);
    });
}

void RubberBandFaster(benchmark::State& ioState)
{
    using Stretcher = RubberBand::RubberBandStretcher;
    Stretcher stretcher(kFramesPerSecond, kChannels,
        Stretcher::OptionEngineFaster | Stretcher::OptionProcessRealTime | Stretcher::OptionThreadingNever,
        ioState.range(0) / 100.0);
    TimeBlocks(ioState, [&](Tape& ioTape, AudioBuffer& outBlock) {
        // At 0.8, each 512 frames fed yield about 410, so some blocks need two calls and others
        // one.
        while (stretcher.available() < static_cast<int>(kBlockFrames))
            stretcher.process(ioTape.Read(kBlockFrames).GetFloatBuffers(), kBlockFrames, false);
        stretcher.retrieve(outBlock.GetFloatBuffers(), kBlockFrames);
    });
}

BENCHMARK(TimeScaler)->Arg(80)->Arg(125);
BENCHMARK(RubberBandFaster)->Arg(80)->Arg(125);

// `AddRatio` returns true, so `&&` goes on to add the second figure.
[[maybe_unused]] const bool sAdded = AddRatio("time scaler at 0.8 / Rubber Band, faster engine", 0.17,
                                         "TimeScaler/80", "RubberBandFaster/80")
    && AddRatio(
        "time scaler at 1.25 / Rubber Band, faster engine", 0.17, "TimeScaler/125", "RubberBandFaster/125");

} // namespace
} // namespace Cx::Benchmarks
