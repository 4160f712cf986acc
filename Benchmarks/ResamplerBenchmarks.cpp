/*
 * Times sample rate conversion between 44.1 and 48 kHz, for Cantrix at four qualities and for
 * libsamplerate and Speex as yardsticks. Each benchmark sets up its converter and buffers untimed,
 * then makes one block per iteration from the same input, while the converter keeps its state. The
 * figures at the end divide these times, which they find by the names of function and capture.
 */
#include "Scoreboard.h"

#include <Cantrix/AudioResamplerFactory.h>

#include <benchmark/benchmark.h>
#include <samplerate.h>
#include <speex/speex_resampler.h>

#include <cmath>

// In every benchmark here, one iteration makes one stereo block.
namespace Cx::Benchmarks {
namespace {

using namespace kelomediatypes;

constexpr unsigned kChannels = 2;
constexpr unsigned kBlockFrames = 512;

/// More than any of them takes for a block.
constexpr unsigned kInputFrames = 4096;

struct Rates {
    unsigned mInput;
    unsigned mOutput;
};

constexpr Rates kUp{44100, 48000};
constexpr Rates kDown{48000, 44100};

AudioBuffer MakeTone(unsigned inNumChannels, unsigned inFrames)
{
    AudioBuffer tone;
    tone.Init(inNumChannels, inFrames);
    for (unsigned channel = 0; channel < inNumChannels; ++channel) {
        for (unsigned frame = 0; frame < inFrames; ++frame)
            tone[channel][frame] = 0.5f * std::sin(0.13f * static_cast<float>(frame + channel));
    }
    return tone;
}

void Resampler(benchmark::State& ioState, RenderQuality inQuality, Rates inRates)
{
    const auto resampler = AudioResamplerFactory::CreateAudioResampler(inQuality);
    resampler->Init(FrameRate::FromFramesPerSecond(inRates.mInput),
        FrameRate::FromFramesPerSecond(inRates.mOutput), kChannels, inQuality == kRenderQuality_SincHigh);
    const AudioBuffer input = MakeTone(kChannels, kInputFrames);
    AudioBuffer output = MakeTone(kChannels, kBlockFrames);
    // The need is asked anew for each block because it is not a whole number: 512 frames at 48 kHz
    // take 470.4 at 44.1 kHz.
    for (auto _ : ioState)
        resampler->Process(input, output, resampler->GetInputBufferSize(kBlockFrames), kBlockFrames);
}

/// It takes interleaved frames.
void SamplerateLinear(benchmark::State& ioState, Rates inRates)
{
    int error = 0;
    SRC_STATE* converter = src_new(SRC_LINEAR, kChannels, &error);
    // One channel of twice the length serves as the interleaved stereo buffer, while the counts
    // below stay in frames.
    const AudioBuffer input = MakeTone(1, kChannels * kInputFrames);
    const AudioBuffer output = MakeTone(1, kChannels * kBlockFrames);

    SRC_DATA block{};
    block.data_in = input[0];
    block.input_frames = kInputFrames;
    block.data_out = output[0];
    block.output_frames = kBlockFrames;
    // Output over input, so above 1 for `kUp`; without the cast, 48000 / 44100 would be 1 in whole
    // numbers.
    block.src_ratio = static_cast<double>(inRates.mOutput) / inRates.mInput;
    for (auto _ : ioState) {
        // An error keeps this benchmark's time out of the scoreboard, so each ratio that needs it
        // drops out of the table.
        if (src_process(converter, &block) != 0 || block.output_frames_gen != kBlockFrames)
            ioState.SkipWithError("The yardstick did not fill the block.");
    }
    src_delete(converter);
}

void Speex(benchmark::State& ioState, int inQuality, Rates inRates)
{
    int error = 0;
    SpeexResamplerState* converter
        = speex_resampler_init(kChannels, inRates.mInput, inRates.mOutput, inQuality, &error);
    const AudioBuffer input = MakeTone(kChannels, kInputFrames);
    const AudioBuffer output = MakeTone(kChannels, kBlockFrames);
    for (auto _ : ioState) {
        for (unsigned channel = 0; channel < kChannels; ++channel) {
            // Both go in as the room available and come back as the frames used, so they are set
            // again for each call. Otherwise the second channel would be offered only the frames
            // that the first one took.
            spx_uint32_t taken = kInputFrames;
            spx_uint32_t made = kBlockFrames;
            speex_resampler_process_float(converter, channel, input[channel], &taken, output[channel], &made);
            if (made != kBlockFrames)
                ioState.SkipWithError("The yardstick did not fill the block.");
        }
    }
    speex_resampler_destroy(converter);
}

// The second argument becomes part of the name, as in `Resampler/Linear`, which the figures below
// must spell exactly. An unknown name gives NaN, and its row goes missing without a message.
BENCHMARK_CAPTURE(Resampler, Linear, kRenderQuality_Linear, kUp);
BENCHMARK_CAPTURE(Resampler, Cubic, kRenderQuality_CubicHigh, kUp);
BENCHMARK_CAPTURE(Resampler, Sinc, kRenderQuality_SincLow, kUp);
BENCHMARK_CAPTURE(Resampler, HighSincUp, kRenderQuality_SincHigh, kUp);
BENCHMARK_CAPTURE(Resampler, HighSincDown, kRenderQuality_SincHigh, kDown);
BENCHMARK_CAPTURE(SamplerateLinear, Up, kUp);
BENCHMARK_CAPTURE(Speex, Quality0, 0, kUp);
BENCHMARK_CAPTURE(Speex, Quality3Up, 3, kUp);
BENCHMARK_CAPTURE(Speex, Quality3Down, 3, kDown);

const bool sFigures[] = {
    AddRatio(
        "linear, 44.1 to 48 kHz / libsamplerate linear", 0.35, "Resampler/Linear", "SamplerateLinear/Up"),
    AddRatio("cubic, 44.1 to 48 kHz / libsamplerate linear", 0.5, "Resampler/Cubic", "SamplerateLinear/Up"),
    AddRatio("sinc, 44.1 to 48 kHz / speexdsp quality 0", 0.6, "Resampler/Sinc", "Speex/Quality0"),
    AddRatio("high-quality sinc, 44.1 to 48 kHz / speexdsp quality 3", 0.6, "Resampler/HighSincUp",
        "Speex/Quality3Up"),
    AddRatio("high-quality sinc, 48 to 44.1 kHz / speexdsp quality 3", 0.6, "Resampler/HighSincDown",
        "Speex/Quality3Down"),
};

} // namespace
} // namespace Cx::Benchmarks
