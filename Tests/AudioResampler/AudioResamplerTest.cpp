/*
 * Holds every kind of resampler to the same promises: the factory picks the right one, a sine
 * stays accurate, and neither the cutting of the stream nor neighbouring channels change the
 * sound. Most checks compare two runs made by separate resamplers, since each keeps history from
 * earlier calls. The remaining tests drive Process directly, to see which frames and zero flags it
 * touches, whether it allocates, and how it copes with extreme rates and counts.
 */
#include "AudioResampler/Streaming.h"
#include "Support/AllocationCounter.h"
#include "Support/ContractRecorder.h"

#include <cmath>

namespace Cx::Testing {
namespace {

using kelomediatypes::kFrameRate_Audio44100;
using kelomediatypes::kFrameRate_Audio48000;
using kelomediatypes::kFrameRate_Zero;

constexpr ResamplerKind kKinds[] = {kLinear, kCubic, kSinc, kLongSinc};

TEST(AudioResampler, TheFactoryServesFiveQualities)
{
    // The request for 6 frames at ratio 0.5 tells the kinds apart; 0 stands for no resampler.
    const std::pair<int, unsigned> cases[]
        = {{-1, 0}, {0, 0}, {1, 4}, {2, 5}, {3, 5}, {4, 384}, {5, 384}, {6, 0}};
    for (const auto& [quality, request] : cases) {
        SCOPED_TRACE(quality);
        // The cast lets -1 and 6, the values just outside the served range, reach the factory,
        // which has to answer with null.
        const auto resampler = AudioResamplerFactory::CreateAudioResampler(
            static_cast<kelomediatypes::RenderQuality>(quality));
        ASSERT_EQ(bool(resampler), request != 0);
        if (!resampler)
            continue;
        EXPECT_FALSE(resampler->GetInputRate().IsSet());
        resampler->Init(Hertz(24000), Hertz(48000), 1, false);
        EXPECT_EQ(resampler->GetInputRate(), Hertz(24000));
        EXPECT_EQ(resampler->GetOutputRate(), Hertz(48000));
        EXPECT_EQ(resampler->GetInputBufferSize(6), request);
    }
}

TEST(AudioResampler, ASineStaysClean)
{
    // The first frames are left out of the fit, because the filter starts without a full history
    // and would spoil the noise figure.
    constexpr unsigned kSettling = 1024;
    constexpr unsigned kFitted = 16384;
    const std::pair<ResamplerKind, double> cases[]
        = {{kLinear, 62}, {kCubic, 80}, {kSinc, 76}, {kLongSinc, 99}};
    for (const auto& [kind, decibels] : cases) {
        const auto resampler = kind.Make(kFrameRate_Audio44100, kFrameRate_Audio48000);
        const AudioBuffer output = Resample(resampler, Sine(997, 0.5, 44100), 1, kSettling + kFitted);
        const SineFit fit = FitSine({output[0] + kSettling, kFitted}, 997);
        EXPECT_GE(fit.mSignalToNoise, decibels) << kind.mName;
        // The tolerance is 1.2 percent of the amplitude, about 0.1 dB. It catches a wrong gain,
        // which the signal-to-noise ratio alone would not show.
        EXPECT_NEAR(fit.mAmplitude, 0.5, 0.006) << kind.mName;
    }
}

TEST(AudioResampler, SoundsTheSameHoweverTheStreamIsCut)
{
    constexpr unsigned kFrames = 3000;
    for (const ResamplerKind& kind : kKinds) {
        for (const double ratio : {0.04, 0.5005, 44100 / 48000.0, 1.0, 48000 / 44100.0, 3.7}) {
            SCOPED_TRACE(testing::Message() << kind.mName << " at " << ratio);
            // The reference run takes all frames in one call. Each run gets a new resampler, as a
            // used one would start with leftover input and phase.
            const AudioBuffer whole = Resample(kind.Make(ratio, 3), Noise(1), 3, kFrames, {kFrames});
            // The first set of cuts mixes empty calls with calls for a single frame, so a call for
            // zero frames must not disturb the stream.
            for (const Cuts& cuts : {Cuts{0, 1}, kRaggedCuts})
                EXPECT_TRUE(
                    Holds(Resample(kind.Make(ratio, 3), Noise(1), 3, kFrames, cuts), SignalOf(whole)));
        }
    }
}

/// Resamples 32 channels with a resampler made for `inNumChannels`, and expects each to sound as it would
/// alone.
template <class Make>
void ExpectEachChannelAlone(const Make& inMake, unsigned inNumChannels)
{
    // The count given to the resampler may exceed the 32 channels of the buffers, which is how the
    // test for excess channels uses this.
    const AudioBuffer all = Resample(inMake(inNumChannels), Noise(2), 32, 700, kRaggedCuts);
    for (const unsigned channel : {0, 1, 30, 31}) {
        // Moves the noise of the chosen channel to the only channel of a mono run. That run is cut
        // differently from the wide one, so exact equality also relies on the output not depending
        // on the cuts.
        const auto one = [&](unsigned, std::int64_t inFrame) { return Noise(2)(channel, inFrame); };
        EXPECT_EQ(SamplesOf(all, channel), SamplesOf(Resample(inMake(1), one, 1, 700))) << channel;
    }
}

TEST(AudioResampler, EachOfManyChannelsSoundsAsItWouldAlone)
{
    for (const ResamplerKind& kind : {kLinear, kCubic, kSinc}) {
        SCOPED_TRACE(kind.mName);
        ExpectEachChannelAlone([&](unsigned inNumChannels) { return kind.Make(1.37, inNumChannels); }, 32);
    }
}

TEST(AudioResampler, MoreChannelsThanABufferHasAreReportedOnceAndServedAs32)
{
    const auto upsampler = [](unsigned inNumChannels) {
        return AudioResamplerFactory::CreateSpecializedResampler(Hertz(24000), Hertz(48000), inNumChannels);
    };
    // Without a recorder the excess count throws. With one, making and running the wide resampler
    // must add a single report, and the mono resamplers used for comparison must add none.
    const auto expectReportedOnce = [](const auto& inMake, unsigned inNumChannels) {
        EXPECT_THROW(inMake(inNumChannels), kelocore::config::Error);
        const ContractRecorder recorder;
        ExpectEachChannelAlone(inMake, inNumChannels);
        EXPECT_EQ(recorder.GetReports().size(), 1u);
    };
    // 33 is the first count too many. Doubling 1u << 31 wraps to 0 in 32 bits, so a size computed
    // from the raw count could come out far too small.
    for (const unsigned width : {33u, 1u << 31}) {
        SCOPED_TRACE(testing::Message() << width << " channels");
        for (const ResamplerKind& kind : kKinds) {
            SCOPED_TRACE(kind.mName);
            expectReportedOnce([&](unsigned inNumChannels) { return kind.Make(1.37, inNumChannels); }, width);
        }
        expectReportedOnce(upsampler, width);
    }
}

TEST(AudioResampler, WritesOnlyTheFramesAndChannelsGiven)
{
    // The flags left after Process differ by kind: linear keeps all three zero flags, cubic keeps
    // only that of the unwritten third channel, and sinc clears them all.
    const std::pair<ResamplerKind, std::uint32_t> cases[] = {{kLinear, 0b111}, {kCubic, 0b100}, {kSinc, 0}};
    for (const auto& [kind, flags] : cases) {
        SCOPED_TRACE(kind.mName);
        // Made for 6 channels, while the input has 2 and the output 3, so the buffers limit what
        // is processed.
        const auto resampler = kind.Make(1.0, 6);
        const AudioBuffer input = MakeBuffer(2, 1024, Constant(1.0f));
        for (int call = 0; call < 2; ++call) {
            AudioBuffer output = MakeBuffer(3, 20);
            output.Zero();
            resampler->Process(input, output, resampler->GetInputBufferSize(10), 10);
            EXPECT_EQ(FlagsOf(output), flags);
            // Drops the flags that are still set, so that the comparison below goes by the samples
            // themselves.
            output.NoLongerZero();
            // The bool turns into 1 or 0: the constant input in the first 10 frames of two
            // channels, and the zeros from before the call elsewhere.
            const auto written = [](unsigned inChannel, std::int64_t inFrame) -> float {
                return inChannel < 2 && inFrame < 10;
            };
            EXPECT_TRUE(Holds(output, written, 0.02f));
        }
    }
}

TEST(AudioResampler, ProcessingAllocatesNothing)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    const AudioBuffer input = MakeBuffer(2, 8192, Noise(3));
    AudioBuffer output = MakeBuffer(2, 1024);
    const auto run = [&](const auto& inResampler) {
        // Counting starts after the resampler and both buffers exist, so only the requests and the
        // processing are measured.
        const AllocationCounter counter;
        for (const unsigned frames : kRaggedCuts)
            inResampler->Process(input, output, inResampler->GetInputBufferSize(frames), frames);
        return counter.GetAllocations();
    };
    for (const ResamplerKind& kind : kKinds)
        EXPECT_EQ(run(kind.Make(1.1, 2)), 0) << kind.mName;
    EXPECT_EQ(run(AudioResamplerFactory::CreateSpecializedResampler(Hertz(2), Hertz(3), 2)), 0);
}

TEST(AudioResampler, AbsurdRatesAndCountsStayInsideTheBuffers)
{
    constexpr unsigned kHuge = std::numeric_limits<unsigned>::max();
    const FrameRate rates[] = {{}, kFrameRate_Zero, FrameRate(-7), FrameRate(1), kOneHertz, Hertz(3e-8)};
    // Far smaller than the kHuge frames claimed below, so Process has to go by the real buffer
    // sizes as well as its arguments.
    const AudioBuffer input = MakeBuffer(2, 600, Noise(4));
    const auto run = [&](const auto& inResampler) {
        // The second 64 comes after the huge request and shows whether the resampler still works
        // from a sound state.
        for (const unsigned frames : {0u, 1u, 64u, kHuge, 64u}) {
            // The list is built before the loop runs, so only the first pass gets the amount just
            // asked for. The others bring nothing, one frame or an impossible count.
            for (const unsigned given : {inResampler->GetInputBufferSize(frames), 0u, 1u, kHuge}) {
                AudioBuffer output = MakeBuffer(2, std::min(frames, 64u));
                inResampler->Process(input, output, given, frames);
                // The tolerance of 2 does not demand silence; it only bounds the samples, so that
                // garbage read from outside a buffer is likely to show.
                EXPECT_TRUE(Holds(output, kSilence, 2.0f)) << given << " frames in, " << frames << " out";
            }
        }
    };

    for (const ResamplerKind& kind : {kLinear, kCubic, kSinc}) {
        for (const FrameRate from : rates) {
            // All 36 pairs are tried, including equal rates and pairs where the ratio would be a
            // division by zero.
            for (const FrameRate to : rates) {
                SCOPED_TRACE(testing::Message() << kind.mName << " from " << GetFramesPerSecond(from)
                                                << " to " << GetFramesPerSecond(to) << " Hz");
                const auto resampler = kind.Make(from, to, 2);
                EXPECT_LE(resampler->GetOutputBufferSize(0), 1u);
                // A size that overflowed for the huge count could wrap round to less than the size
                // for 100 frames.
                EXPECT_GE(resampler->GetOutputBufferSize(kHuge), resampler->GetOutputBufferSize(100));
                run(resampler);
            }
        }
    }
    run(AudioResamplerFactory::CreateSpecializedResampler(Hertz(2), Hertz(3), 2));
}

} // namespace
} // namespace Cx::Testing
