/*
 * Runs the library's time scaler over whole streams and checks its sound, its stated sizes and its
 * refusals. MakeScaler sets one up, and Render pulls output from it block by block, asking before
 * each Process how much input it needs. The result is then measured as a tone by ExpectEndsInTone,
 * compared with PlainVocoder, or compared sample for sample with another render through SignalOf
 * and Holds. Tests of input that is surplus, missing or too short call Process themselves, because
 * Render supplies exactly what was asked for.
 */
#include <Cantrix/Cantrix.h>

#include "Support/AllocationCounter.h"
#include "Support/ContractRecorder.h"
#include "Support/Signals.h"
#include "TimeScaling/PlainVocoder.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

namespace Cx::Testing {
namespace {

using Scaler = InterfaceRef<IAudioTimeScaler>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr unsigned kHuge = std::numeric_limits<unsigned>::max();

void Init(const Scaler& ioScaler, const ScalerSettings& inSettings, unsigned inNumChannels = 1)
{
    // The order differs from that of the settings, which the tests write as ratio, frequency
    // scale, transform size, window mode and rate.
    ioScaler->Init(inSettings.mRatio, inSettings.mRate, inNumChannels, inSettings.mFrequencyScale,
        inSettings.mFftSize, inSettings.mWindowMode);
}

Scaler MakeScaler(const ScalerSettings& inSettings, unsigned inNumChannels = 1)
{
    // The factory is made here rather than fetched, so these tests do not depend on which one is
    // installed.
    const Scaler scaler = Brel::MakeRef<AudioTimeScalerFactory>()->CreateAudioTimeScaler(
        kelomediatypes::kRenderQuality_SincLow);
    Init(scaler, inSettings, inNumChannels);
    return scaler;
}

std::string Describe(const ScalerSettings& inSettings)
{
    return (testing::Message() << "ratio " << inSettings.mRatio << ", frequency scale "
                               << inSettings.mFrequencyScale << ", transform " << inSettings.mFftSize
                               << ", window mode " << inSettings.mWindowMode)
        .GetString();
}

/// Scales a signal as a host does, in blocks whose sizes repeat. Each input is exactly as long as was asked
/// for, and each output is a view at whatever offset the stream has reached.
AudioBuffer Render(const Scaler& ioScaler, const Signal& inSignal, unsigned inFrames,
    const std::vector<unsigned>& inBlocks = {1024})
{
    const unsigned channels = ioScaler->GetNumChannels();
    // Asked once for the largest block, this has to bound every later request, including the
    // first, which also covers the start latency.
    const unsigned mostInput = ioScaler->GetMaxInputBufferSize(std::ranges::max(inBlocks));
    AudioBuffer output = MakeBuffer(channels, inFrames);
    std::int64_t position = 0;
    // The sizes go round until the output is full, and the last block is cut to fit: 4000 frames
    // in blocks of 1500 run as 1500, 1500 and 1000. At least one size must be above 0, or the loop
    // would not end.
    for (unsigned done = 0, block = 0; done < inFrames; ++block) {
        const unsigned frames = std::min(inBlocks[block % inBlocks.size()], inFrames - done);
        const unsigned needed = ioScaler->GetInputBufferSize(frames);
        EXPECT_LE(needed, mostInput);

        AudioBuffer input;
        input.Init(channels, needed);
        Fill(input, inSignal, position);
        AudioSubBuffer view(channels, output, done);
        EXPECT_EQ(ioScaler->Process(input, view, needed, frames), frames) << "in block " << block;
        // Input and output advance at different rates, so each has its own position. The next
        // input must start exactly where this one ended, or the stream would have a jump in it.
        position += needed;
        done += frames;
    }
    return output;
}

Signal SignalOf(const AudioBuffer& inBuffer)
{
    // The buffer is captured by reference and read without a bounds check. It must outlive the
    // signal, and have at least the channels and frames of whatever is compared with it.
    return [&](unsigned inChannel, std::int64_t inFrame) { return inBuffer[inChannel][inFrame]; };
}

Signal ToneWithNoise(std::uint64_t inSeed = 1)
{
    return [tone = Sine(440), noise = Noise(inSeed)](unsigned inChannel, std::int64_t inFrame) {
        return tone(inChannel, inFrame) + 0.02f * noise(inChannel, inFrame);
    };
}

/// In decibels.
double GetErrorAgainstPlainForm(const ScalerSettings& inSettings, const Signal& inSignal, unsigned inFrames)
{
    const AudioBuffer actual = Render(MakeScaler(inSettings), inSignal, inFrames);
    const std::vector<float> expected = PlainVocoder(inSettings).Render(inSignal, inFrames);
    double error = 0;
    double energy = 0;
    for (unsigned i = 0; i < inFrames; ++i) {
        error += std::pow(actual[0][i] - expected[i], 2);
        energy += std::pow(expected[i], 2);
    }
    // A limit of -60 dB allows the error a millionth of the expected energy. If the plain form
    // were silent, the division by 0 would give infinity or NaN, and the tests' EXPECT_LT would
    // fail.
    return 10 * std::log10(error / energy);
}

constexpr unsigned kToneFrames = 16384;

/// Checks the pitch, the level and the purity of the end of a scaled `Sine`.
void ExpectEndsInTone(const AudioBuffer& inOutput, double inHertz)
{
    // The output must have at least 16384 frames, or the span would begin before the buffer.
    const std::span tail(inOutput[0] + inOutput.GetBufferSize() - kToneFrames, kToneFrames);

    // A sine that is off pitch runs away in phase from one half to the other.
    constexpr unsigned kHalf = kToneFrames / 2;
    const double turns
        = (FitSine(tail.last(kHalf), inHertz).mPhase - FitSine(tail.first(kHalf), inHertz).mPhase)
        / (2 * std::numbers::pi);
    // The fits give the phase only within a turn, so the whole turns are dropped. At 440 Hz a half
    // of 8192 frames makes 75.093 turns; a measured difference of 0.103 leaves 0.01 turns, which
    // is 0.01 * 48000 / 8192, or about 0.06 Hz sharp. This holds while the pitch is less than half
    // a turn out, about 2.9 Hz.
    const double hertz = inHertz + std::remainder(turns - inHertz * kHalf / 48000, 1.0) * 48000 / kHalf;
    // The limit is one cent, about 0.25 Hz at 440 Hz.
    EXPECT_NEAR(1200 * std::log2(hertz / inHertz), 0.0, 1.0);

    // The second fit uses the measured pitch, so that a small error in pitch is not counted again
    // as noise. The level may be 0.3 dB off, which is an amplitude from about 0.483 to 0.518.
    const SineFit fit = FitSine(tail, hertz);
    EXPECT_NEAR(20 * std::log10(fit.mAmplitude / 0.5), 0.0, 0.3);
    EXPECT_GE(fit.mSignalToNoise, 45.0);
}

TEST(AudioTimeScaler, ASineKeepsItsPitchLevelAndPurity)
{
    for (const double ratio : {0.1, 0.37, 0.8, 1.0, 1.1, 1.25, 1.5, 2.0, 3.3, 10.0}) {
        SCOPED_TRACE(ratio);
        // The measured tail begins after about 72000 frames of input at any ratio, well past the
        // start: at 0.1 that is 7200 frames of output before the tail, and at 10 it is 720000.
        const auto frames = static_cast<unsigned>(ratio * 72000) + kToneFrames;
        ExpectEndsInTone(Render(MakeScaler({ratio}), Sine(440), frames), 440);
    }
}

TEST(AudioTimeScaler, ASineDoesNotDecayOverManyGrains)
{
    // The error would grow by the grain, and so small a transform runs as many as ten minutes do.
    const ScalerSettings settings{1.23, 1.0, 64};
    // Only the last 16384 of the million frames are measured, where an error that grows would be
    // largest.
    ExpectEndsInTone(Render(MakeScaler(settings), Sine(9400), 1'000'000), 9400);
}

TEST(AudioTimeScaler, AFrequencyScaleMovesThePitchAndKeepsTheDuration)
{
    constexpr unsigned kInputFrames = 72000;
    const Signal burst = [tone = Sine(440)](unsigned inChannel, std::int64_t inFrame) {
        return inFrame < kInputFrames ? tone(inChannel, inFrame) : 0.0f;
    };

    for (const ScalerSettings settings : {ScalerSettings{1.0, 2.0}, {1.0, 0.5}, {1.25, 1.6}, {0.8, 0.8}}) {
        SCOPED_TRACE(Describe(settings));
        const double end = kInputFrames * settings.mRatio;
        // The 8192 frames beyond the expected end leave room to see a tone that stops too late.
        AudioBuffer output = Render(MakeScaler(settings), burst, static_cast<unsigned>(end) + 8192);

        // Searches back for the last sample that reaches half the amplitude of 0.5. For {1.25,
        // 1.6} it should lie within 600 frames of 90000; a period at 704 Hz is only about 68
        // frames, so the point in the cycle hardly matters.
        unsigned lastLoud = output.GetBufferSize() - 1;
        while (lastLoud > 0 && std::abs(output[0][lastLoud]) < 0.25f)
            --lastLoud;
        EXPECT_NEAR(lastLoud, end, 600);

        // Cutting the buffer keeps the measured tail clear of the place where the burst stops. It
        // has to follow the search above, which needs the full length.
        output.SetUseSize(static_cast<unsigned>(end) - 8192);
        ExpectEndsInTone(output, 440 * settings.mFrequencyScale);
    }
}

TEST(AudioTimeScaler, AgreesWithThePlainForm)
{
    for (const double ratio : {0.8, 1.25})
        EXPECT_LT(
            GetErrorAgainstPlainForm({ratio}, ToneWithNoise(), static_cast<unsigned>(96000 * ratio)), -60)
            << ratio;

    // These go to both ends of the ratio, 0.1 and 10, and combine it with frequency scales above
    // and below 1 and with different transforms and window modes.
    for (const ScalerSettings settings :
        {ScalerSettings{0.1, 1.0, 512}, {10.0, 1.0, 512}, {0.7, 1.0, 256, 0}, {1.3, 1.0, 512, 2},
            {2.9, 1.0, 1024, 3}, {1.1, 1.5, 512}, {1.0, 2.0, 512}, {0.9, 0.7, 512}, {6.0, 0.2, 256}})
        EXPECT_LT(GetErrorAgainstPlainForm(settings, ToneWithNoise(), 12000), -60) << Describe(settings);
}

TEST(AudioTimeScaler, MatchesTheLevelAsThePlainFormDoes)
{
    // At this rate the seven seconds of the level's span are soon over.
    const ScalerSettings settings{1.5, 1.0, 256, 1, FrameRate::FromFramesPerSecond(1000)};

    // Silence; a sound that overshoots and clips; a quiet one on an offset, which is no part of a level.
    const Signal passages = [sound = ToneWithNoise()](unsigned inChannel, std::int64_t inFrame) {
        const float sample = sound(inChannel, inFrame);
        return inFrame < 2000 ? 0.0f : inFrame < 5000 ? 1.7f * sample : 0.1f * sample + 0.6f;
    };
    EXPECT_LT(GetErrorAgainstPlainForm(settings, passages, 30000), -60);
    // At a ratio of 1.5 the loud passage, input frames 2000 to 5000, comes out at about 3000 to
    // 7500, so 8000 frames contain it. A maximum of exactly 1 shows that the overshoot was clipped
    // there.
    EXPECT_EQ(std::ranges::max(SamplesOf(Render(MakeScaler(settings), passages, 8000))), 1.0f);
}

TEST(AudioTimeScaler, SoundsTheSameHoweverTheStreamIsCut)
{
    const struct {
        ScalerSettings mSettings;
        unsigned mFrames;
    } cases[] = {
        {{0.1}, 6000}, {{0.5005}, 24000},
        {{1.1}, 30000},              // the estimate falls short in the third block of 4438
        {{5.3}, 45000},              // the first request leaves more than 32768 frames over
        {{10.0, 1.0, 512}, 90000},   // and here it would leave more than the FIFO holds
        {{1.0, 3.0, 512}, 9000},     // the estimate is a third of the need
        {{0.2, 1.0, 8192, 0}, 9000}, // the windows are longer than the start latency
    };
    for (const auto& [settings, frames] : cases) {
        SCOPED_TRACE(Describe(settings));
        // The reference is pulled as one block. The others must equal it exactly, since Holds has
        // no tolerance by default.
        const AudioBuffer whole = Render(MakeScaler(settings), Noise(2), frames, {frames});
        // The last list also asks for 0 frames, at the very start and between other blocks, which
        // must not disturb the stream.
        for (const std::vector<unsigned>& blocks : {std::vector{4438u}, {1500}, {0, 1, 1, 0, 511, 37, 2049}})
            EXPECT_TRUE(Holds(Render(MakeScaler(settings), Noise(2), frames, blocks), SignalOf(whole)))
                << blocks[0];
    }
}

TEST(AudioTimeScaler, ScalesEachOfItsChannelsAlone)
{
    const ScalerSettings settings{1.7, 1.0, 128};
    const Signal signal = [noise = Noise(3)](unsigned inChannel, std::int64_t inFrame) {
        // Channels 0, 4, 8 and so on are silent, while 1, 18 and 31 have gains of 0.25, 0.5 and
        // 0.75. A level or phase shared between channels would therefore show.
        return noise(inChannel, inFrame) * static_cast<float>(inChannel % 4) / 4;
    };
    const AudioBuffer together = Render(MakeScaler(settings, 32), signal, 3000);
    for (const unsigned channel : {1u, 18u, 31u}) {
        // A mono scaler asks for channel 0 only, so the channel it passes is ignored and the
        // chosen one is read instead.
        const Signal alone = [&](unsigned, std::int64_t inFrame) { return signal(channel, inFrame); };
        EXPECT_EQ(SamplesOf(together, channel), SamplesOf(Render(MakeScaler(settings), alone, 3000)));
    }
    EXPECT_EQ(SamplesOf(together, 4), std::vector(3000, 0.0f));
}

TEST(AudioTimeScaler, AWildSampleCountsAsZero)
{
    const auto render = [](float inSample) {
        return Render(
            MakeScaler({1.25, 1.0, 512}),
            [=, sound = ToneWithNoise()](unsigned inChannel, std::int64_t inFrame) {
                return inFrame == 1000 ? inSample : sound(inChannel, inFrame);
            },
            6000);
    };
    const AudioBuffer expected = render(0.0f);
    for (const double sample : {kNaN, kInfinity, -kInfinity, 1.1e9, -3e38})
        EXPECT_TRUE(Holds(render(static_cast<float>(sample)), SignalOf(expected))) << sample;
    // At -1e9 the output need not match the render with a zero. A tolerance of 1 around silence
    // only asks that each sample stays from -1 to 1, and NaN would fail.
    EXPECT_TRUE(Holds(render(-1e9f), kSilence, 1.0f));
}

TEST(AudioTimeScaler, StatesItsSizes)
{
    const Scaler scaler = MakeScaler({0.5}, 2);
    EXPECT_EQ(scaler->GetNumChannels(), 2u);
    // The first request has 24576 frames on top of the 2560 that the same block needs later. The
    // maximum goes on including them, as the last check of this part shows, so a buffer of that
    // size serves from start to end.
    EXPECT_EQ(scaler->GetMaxInputBufferSize(1024), 2560u + 24576);
    EXPECT_EQ(scaler->GetInputBufferSize(1024), 2560u + 24576);

    // What does not fit is held, and is served before any more input is wanted.
    AudioBuffer input = MakeBuffer(2, 2560 + 24576, Sine(440));
    AudioBuffer output = MakeBuffer(2, 1024);
    EXPECT_EQ(scaler->Process(input, output, 2560 + 24576, 1024), 1024u);
    EXPECT_EQ(scaler->Process(input, output, 4096, 1024), 1024u) << "this input is not taken";
    // With the two calls above this makes ten blocks, so 10240 frames come out of the first input
    // before more is wanted.
    for (int block = 0; block < 8; ++block) {
        EXPECT_EQ(scaler->GetInputBufferSize(1024), 0u);
        EXPECT_EQ(scaler->Process(input, output, 0, 1024), 1024u);
    }
    EXPECT_EQ(scaler->GetInputBufferSize(1024), 2560u);
    EXPECT_EQ(scaler->GetMaxInputBufferSize(1024), 2560u + 24576);

    // Every Init brings the latency back, and the first question of either kind takes it.
    Init(scaler, {2.0});
    // The latency of 8192 is taken off once, so the same question gives 8704 and then 16896. For
    // 4000 frames the estimate is 8192, which leaves 0 the first time.
    EXPECT_EQ(scaler->GetOutputBufferSize(8192), 16896u - 8192);
    EXPECT_EQ(scaler->GetOutputBufferSize(8192), 16896u);
    Init(scaler, {2.0});
    EXPECT_EQ(scaler->GetOutputBufferSize(4000), 0u);
    EXPECT_EQ(scaler->GetOutputBufferSize(4000), 8192u);
    Init(scaler, {0.1});
    EXPECT_EQ(scaler->GetOutputBufferSize(30000), 0u) << "the estimate is below the latency";
    // At a ratio of 0.1 the need would be about ten times what an unsigned can hold, so the answer
    // stops at the largest value instead of wrapping.
    EXPECT_EQ(scaler->GetInputBufferSize(kHuge), kHuge);
    // The ratio in use is one of whole frames: 0.1 * 512 is 51.2, which becomes 51, or about
    // 0.0996. Likewise 1.25 * 410 is 512.5 and becomes 513.
    EXPECT_EQ(scaler->GetRatio(), 51.0f / 512);
    Init(scaler, {1.25});
    EXPECT_EQ(scaler->GetRatio(), 513.0f / 410);
}

TEST(AudioTimeScaler, InputThatWasNotAskedForOverflowsTheFifoAndNothingElse)
{
    constexpr unsigned kCapacity = 65536;
    const AudioBuffer expected = Render(MakeScaler({4.0}), Noise(4), kCapacity);

    const Scaler scaler = MakeScaler({4.0});
    AudioBuffer input = MakeBuffer(1, 24000, Noise(4));
    AudioBuffer none;
    // Four times 24000 frames is more than the 65536 that can be held, and a request for 0 frames
    // of output takes none of them away.
    EXPECT_EQ(scaler->Process(input, none, 24000, 0), 0u);
    AudioBuffer output = MakeBuffer(1, kCapacity + 1);
    EXPECT_EQ(scaler->Process(none, output, 0, kCapacity + 1), kCapacity);
    // The extra frame was never delivered and has no counterpart in the expected buffer. What
    // remains must be the start of the stream, so an overflow loses the newest frames and not the
    // oldest.
    output.SetUseSize(kCapacity);
    EXPECT_TRUE(Holds(output, SignalOf(expected)));
}

TEST(AudioTimeScaler, ARatioOutOfRangeGivesSilence)
{
    // The last two have the smallest synthesis transform, and the largest transform in the longest window.
    const ScalerSettings cases[]
        = {{0.05}, {12.0}, {0.0}, {-1.0}, {kInfinity}, {12.0, 800.0}, {0.05, 1.0, 1u << 18, 0}};
    for (const ScalerSettings& settings : cases) {
        SCOPED_TRACE(Describe(settings));
        const Scaler scaler = MakeScaler(settings, 2);
        EXPECT_EQ(scaler->GetNumChannels(), 2u);
        // The scaler still runs at these ratios and asks for one frame of input per frame of
        // output, unlike after a refused Init, where these sizes are 0.
        EXPECT_EQ(scaler->GetMaxInputBufferSize(100), 100u);
        EXPECT_EQ(scaler->GetInputBufferSize(100), 100u);
        EXPECT_EQ(scaler->GetOutputBufferSize(100), 1u);
        EXPECT_EQ(scaler->GetRatio(), 0.0);
        const AudioBuffer output = Render(scaler, Sine(440), 100);
        // Render starts from a buffer of NaN with its flags cleared, so both the zeros and the two
        // flags must come from Process.
        EXPECT_TRUE(Holds(output, kSilence));
        EXPECT_EQ(FlagsOf(output), 0b11u);
    }
}

void ExpectNotInitialised(const Scaler& ioScaler)
{
    AudioBuffer buffer = MakeBuffer(1, 100, Position);
    EXPECT_EQ(ioScaler->GetRatio(), 0.0);
    EXPECT_EQ(ioScaler->GetInputBufferSize(100), 0u);
    EXPECT_EQ(ioScaler->GetOutputBufferSize(100000), 0u);
    // The same buffer is input and output, and none of its samples is 0, so any write of silence
    // or scaled sound would show in the next check.
    EXPECT_EQ(ioScaler->Process(buffer, buffer, 100, 100), 0u);
    EXPECT_TRUE(Holds(buffer, Position));
}

/// Unlike a `Reset`, a refused `Init` keeps nothing of the one before.
void ExpectRefused(const Scaler& ioScaler)
{
    ExpectNotInitialised(ioScaler);
    EXPECT_EQ(ioScaler->GetNumChannels(), 0u);
    EXPECT_EQ(ioScaler->GetMaxInputBufferSize(256), 0u);
}

TEST(AudioTimeScaler, AnInitThatFailsOrAResetLeavesItIdleUntilTheNextInit)
{
    const ScalerSettings good{1.5, 1.0, 256};
    const Scaler scaler = MakeScaler(good);
    const AudioBuffer expected = Render(scaler, Noise(5), 2000);
    scaler->Reset();
    ExpectNotInitialised(scaler);

    // A ratio that is no number, or that the sizes cannot serve: it gives a synthesis advance or an analysis
    // hop of 0.
    const ScalerSettings refused[] = {{kNaN}, {0.1, 3.0, 16, 2}, {10.0, 1.0, 16, 3}};
    for (const ScalerSettings& settings : refused) {
        SCOPED_TRACE(Describe(settings));
        // A good Init with two channels goes first, so that anything the refused one left behind
        // would show in ExpectRefused.
        Init(scaler, good, 2);
        Init(scaler, settings);
        ExpectRefused(scaler);
    }

    // Any other argument is tested before the ratio, which would give silence. Each has a ratio put in below.
    const struct {
        ScalerSettings mSettings;
        unsigned mNumChannels = 1;
    } unservable[] = {{{0, 1.0}, 33}, {{0, kNaN}}, {{0, 0.0}}, {{0, -1.0}}, {{0, kInfinity}}, {{0, 1e300}},
        {{0, 1e-30}}, {{0, 1024.0}}, // a synthesis transform of 2
        {{0, 1.0, 0}}, {{0, 1.0, 2, 0}}, {{0, 1.0, 1000}}, {{0, 1.0, 1u << 31}}, {{0, 1.0, 2048, 4}},
        {{0, 1.0, 2048, 1, FrameRate()}}, {{0, 1.0, 2048, 1, FrameRate(0)}},
        {{0, 1.0, 2048, 1, FrameRate(-5)}}};
    for (const auto& [arguments, channels] : unservable) {
        // The ratio of 12 alone would be accepted and give silence, with a maximum input of 256
        // for 256 frames. ExpectRefused wants 0, which proves that the other argument was tested
        // first.
        for (const double ratio : {good.mRatio, 12.0}) {
            ScalerSettings settings = arguments;
            settings.mRatio = ratio;
            SCOPED_TRACE(testing::Message()
                << Describe(settings) << ", ticks per frame " << settings.mRate.GetTicksPerFrame() << ", "
                << channels << " channels");
            Init(scaler, good, 2);
            Init(scaler, settings, channels);
            ExpectRefused(scaler);
        }
    }

    // After all the refusals the scaler must repeat its first render exactly, so nothing of the
    // earlier streams may survive an Init.
    Init(scaler, good);
    EXPECT_TRUE(Holds(Render(scaler, Noise(5), 2000), SignalOf(expected)));
}

TEST(AudioTimeScaler, ABufferThatIsTooSmallIsReported)
{
    const Scaler scaler = MakeScaler({1.0}, 2);
    AudioBuffer mono = MakeBuffer(1, 512, Position);
    AudioBuffer stereo = MakeBuffer(2, 512, Position);
    AudioBuffer output = MakeBuffer(2, 512);

    const ContractRecorder contracts;
    // Each call breaks one rule: an input with too few channels, an input shorter than the 9000
    // frames claimed, and an output shorter than the 9000 frames wanted.
    EXPECT_EQ(scaler->Process(mono, output, 512, 512), 0u);
    EXPECT_EQ(scaler->Process(stereo, output, 9000, 512), 0u);
    EXPECT_EQ(scaler->Process(stereo, output, 512, 9000), 0u);
    EXPECT_EQ(contracts.GetReports().size(), 3u);
    // The output began as NaN, so the calls must have written silence although they returned 0.
    EXPECT_TRUE(Holds(output, kSilence));
}

TEST(AudioTimeScaler, AllocatesOnlyInInitAndSharesItsTablesUntilTheLastUserGoes)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    AudioBuffer input = MakeBuffer(2, 16384, Noise(6));
    AudioBuffer output = MakeBuffer(2, 512);

    // Counting starts after the buffers are made, so the live blocks below belong to the scalers
    // and their tables alone.
    const AllocationCounter overall;
    {
        const Scaler first = MakeScaler({1.3, 1.2}, 2);
        const std::ptrdiff_t blocksOfFirst = overall.GetLiveBlocks();
        const Scaler second = MakeScaler({1.3, 1.2}, 2);
        // The second scaler has the same settings, and adds fewer blocks than the first because
        // the tables exist already.
        EXPECT_LT(overall.GetLiveBlocks(), 2 * blocksOfFirst);

        const AllocationCounter running;
        for (int block = 0; block < 30; ++block)
            first->Process(input, output, first->GetInputBufferSize(512), 512);
        EXPECT_EQ(running.GetAllocations(), 0);
    }
    // Both scalers are gone here, so the shared tables must have been freed with the last of them
    // rather than kept for later.
    EXPECT_EQ(overall.GetLiveBlocks(), 0);
}

TEST(AudioTimeScaler, ScalersComeAndGoOnSeveralThreads)
{
    // Every call creates and destroys a scaler. With only 256 frames to render, the threads keep
    // taking up and giving back the shared tables at the same time.
    const auto render = [] { return Render(MakeScaler({1.5, 1.0, 64}), Noise(7), 256); };
    const AudioBuffer expected = render();

    // A jthread joins when it is destroyed. The vector is declared last, so all threads end before
    // the render function and the expected buffer that they refer to.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 10; ++round)
                EXPECT_TRUE(Holds(render(), SignalOf(expected)));
        });
    }
}

} // namespace
} // namespace Cx::Testing
