#include "MixSession.h"
#include "Scoreboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

namespace Cx::Benchmarks {
namespace {

using namespace CantrixFactory;
using Generator = InterfaceRef<IAudioGenerator>;

/// An effect that only delays, by its latency: all that delay compensation sees of an effect.
class Delay final : public Brel::Implements<Delay, IAudioFilter> {
public:
    explicit Delay(int inLatency)
        : mLatency(inLatency)
    {
    }

    void SetParameter(unsigned, float) override {}
    float GetParameter(unsigned) override { return 0.0f; }
    std::u16string GetParameterText(unsigned) override { return {}; }
    int GetLatency() override { return mLatency; }
    InterfaceRef<IAudioFilter> Clone() override { return Brel::MakeRef<Delay>(mLatency); }
    bool IsStateful() override { return true; }
    void PrepareToProcess(unsigned, const FrameRate&, std::uint64_t inNumChannels) override
    {
        mHistory.assign(inNumChannels, std::vector<float>(static_cast<std::size_t>(mLatency)));
        mPosition = 0;
    }
    void EndProcessing() override {}
    unsigned GetNumChannels() override { return 2; }

    void ProcessAudioData(AudioBuffer& ioBuffer) override
    {
        std::size_t position = mPosition;
        for (unsigned channel = 0;
             channel < std::min<std::size_t>(ioBuffer.GetNumChannels(), mHistory.size()); ++channel) {
            std::vector<float>& history = mHistory[channel];
            position = mPosition;
            for (float& sample : std::span(ioBuffer[channel], ioBuffer.GetBufferSize())) {
                std::swap(sample, history[position]);
                position = position + 1 == history.size() ? 0 : position + 1;
            }
        }
        mPosition = position;
    }

private:
    int mLatency;
    std::vector<std::vector<float>> mHistory;
    std::size_t mPosition = 0;
};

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

/// 32 stereo tracks whose two clips meet at one cut, or in a fade of so many frames around it, each clip with
/// an effect that delays it by 256 to 2048 frames, made up for by as long an item offset. The delays differ
/// from track to track.
class CutSession {
public:
    static constexpr std::size_t kTracks = 32;
    static constexpr std::int64_t kCut = kMediaFrames / 2;

    CutSession(unsigned inBlockFrames, std::int64_t inFadeFrames)
    {
        InterfaceRef<IAudioRenderContext> context;
        Check(CreateAudioRenderContext(inBlockFrames, true, false, kTime_Zero, kTime_Zero, kTime_Zero, 32,
            kTime_Zero, &mPrefetcher, {}, false, false, false, false,
            kelomediatypes::kRenderQuality_CubicHigh, &context));
        AudioGeneratorList tracks;
        const auto media = GetMedia(2 * kTracks);
        for (std::size_t i = 0; i < kTracks; ++i) {
            const int latency = 256 + static_cast<int>(i * 571 % 1793);
            const auto frames = [](std::int64_t inFrame) { return TickTime::FromFrames(inFrame, kRate); };
            const std::int64_t fadeStart = kCut - inFadeFrames / 2;
            const std::int64_t fadeEnd = fadeStart + inFadeFrames;
            const Generator outgoing = MakeClip(context, media[2 * i], latency);
            const Generator incoming = MakeClip(context, media[2 * i + 1], latency);
            AudioTrackItemList items{CreateSilentAudioTrackRenderableItem(kTime_Min, kTime_Zero, kRate)};
            items.emplace_back(outgoing)->SetTimes(kTime_Zero, frames(fadeStart), kTime_Zero, kRate);
            if (inFadeFrames > 0) {
                // As a host lays out a fade: each side plays at its own time.
                Generator fade;
                Check(CreateAudioTransitionRenderer(context, kRate, Brel::MakeRef<LinearFade>(), outgoing,
                    incoming, kTime_Zero, frames(fadeStart), frames(fadeStart), frames(inFadeFrames), &fade));
                items.emplace_back(fade)->SetTimes(
                    frames(fadeStart), frames(fadeEnd), frames(fadeStart), kRate);
            }
            items.emplace_back(incoming)->SetTimes(
                frames(fadeEnd), frames(2 * kCut), frames(fadeStart), kRate);
            items.push_back(CreateSilentAudioTrackRenderableItem(items.back()->GetEnd(), kTime_Max, kRate));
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
        mPrefetcher.mLoopStart = TickTime::FromFrames(inStart, kRate);
        mPrefetcher.mLoopEnd = TickTime::FromFrames(inEnd, kRate);
        mPrefetcher.mLoopActive = true;
    }

    void Pull(std::int64_t inFrame, unsigned inFrames)
    {
        mOutput.SetUseSize(inFrames);
        mSequence->GetAudio(TickTime::FromFrames(inFrame, kRate), mOutput, false);
    }

    const AudioBuffer& GetOutput() const { return mOutput; }

private:
    static Generator MakeClip(
        const InterfaceRef<IAudioRenderContext>& inContext, const InterfaceRef<Media>& inMedia, int inLatency)
    {
        Generator source, item;
        InterfaceRef<IAudioProcessor> effect;
        Check(CreateAudioSourceRenderer(
            inContext, kRate, inMedia, Vq::kAudioChannelType_Stereo, kAllChannels, 0.0, nullptr, &source));
        Check(CreateAudioFilterRenderer(inContext, kRate, Brel::MakeRef<Delay>(inLatency), nullptr, false,
            {MakeConstant(false)}, kelomediatypes::CreateStereoChannelLayout(), &effect));
        Check(CreateRealtimeAudioClipTrackItemRenderer(inContext, kRate, source, {effect},
            MakePassThrough(inContext), 1.0, kRate, MakeSameTime(), TickTime::FromFrames(inLatency, kRate),
            &item));
        return item;
    }

    Prefetcher mPrefetcher;
    Generator mSequence;
    AudioBuffer mOutput;
};

/// For each repetition of a benchmark, its costliest block against its median one.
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

/// Plays a loop of 5000 frames over the cut, pass after pass, cutting the last pull at the loop's end. Each
/// block of a pass is timed, and keeps its fastest time over the passes: the least disturbed. Notes the
/// costliest of these against their median, an ordinary block. The arguments are the frames of a block and
/// of the fade.
void LoopOverACut(benchmark::State& ioState)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::int64_t kStart = CutSession::kCut - 2500;
    constexpr std::int64_t kEnd = CutSession::kCut + 2500;
    const auto blockFrames = static_cast<unsigned>(ioState.range(0));
    CutSession session(blockFrames, ioState.range(1));
    session.Loop(kStart, kEnd);
    session.Pull(kStart - blockFrames, blockFrames);

    std::vector<Clock::duration> fastest;
    for (auto _ : ioState) {
        std::size_t block = 0;
        for (std::int64_t frame = kStart; frame < kEnd; frame += blockFrames, ++block) {
            const Clock::time_point start = Clock::now();
            session.Pull(frame, static_cast<unsigned>(std::min<std::int64_t>(blockFrames, kEnd - frame)));
            benchmark::DoNotOptimize(session.GetOutput()[0]);
            benchmark::ClobberMemory();
            const Clock::duration time = Clock::now() - start;
            if (block == fastest.size())
                fastest.push_back(time);
            fastest[block] = std::min(fastest[block], time);
        }
    }
    std::vector<Clock::duration> sorted = fastest;
    std::ranges::sort(sorted);
    const double ratio = std::chrono::duration<double>(sorted.back()).count()
        / std::chrono::duration<double>(sorted[sorted.size() / 2]).count();
    ioState.counters["costliest"] = ratio;
    sCostliestBlocks["LoopOverACut/" + std::to_string(blockFrames) + "/" + std::to_string(ioState.range(1))]
        .push_back(ratio);
}

BENCHMARK(LoopOverACut)->Args({64, 0})->Args({512, 0})->Args({64, 1000})->Args({512, 1000});

[[maybe_unused]] const bool kFigures[] = {
    AddFigure({"loop over a cut, offsets up to 2048: costliest block of a pass, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverACut/64/0"); }}),
    AddFigure({"loop over a cut, offsets up to 2048: costliest block of a pass, 512 frames", 2,
        [] { return GetCostliestBlock("LoopOverACut/512/0"); }}),
    AddFigure({"the same over a fade of 1000 frames, 64 frames", 3,
        [] { return GetCostliestBlock("LoopOverACut/64/1000"); }}),
    AddFigure({"the same over a fade of 1000 frames, 512 frames", 2,
        [] { return GetCostliestBlock("LoopOverACut/512/1000"); }}),
};

} // namespace
} // namespace Cx::Benchmarks
