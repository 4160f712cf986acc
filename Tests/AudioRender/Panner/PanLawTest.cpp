/*
 * Compares the gains of several panners with curves written out here, then treats output 3 of the
 * 5.1 panners as a filter and checks its response, history and recovery. MakePanner builds a
 * panner with constant parameters and settles it at frame 0, GainsFrom reads its gains with a unit
 * sample, and LfeOf runs a signal through it as one block and keeps output 3. The filter carries
 * state from one block to the next, so calls on the same panner depend on their order, and a
 * freshly made panner serves as the reference for an empty history.
 */
#include "AudioRender/Panner/Panning.h"

#include <Vq/Constants.h>

#include <array>
#include <cmath>
#include <utility>

namespace Cx::Testing {
namespace {

constexpr double kPi = Vq::kPi;
// Both edges, the exact centre and values on either side of it. 0, 0.5 and 1 are exact in float,
// so the comparisons with them in the tests below pick the intended branch, and 0.499 still falls
// on the left one.
constexpr float kPans[] = {0.0f, 0.1f, 0.25f, 0.499f, 0.5f, 0.6f, 0.75f, 0.93f, 1.0f};

// Each value becomes a constant parameter, in the order the panner type expects. Settling at frame
// 0 comes last, so the result can process a block at once.
Panner MakePanner(Host& ioHost, PanProcessorType inType, std::initializer_list<float> inValues)
{
    AudioParameterList params;
    for (const float value : inValues)
        params.push_back(Fixed(value));
    return Settled(ioHost, ioHost.Pan(inType, params));
}

/// The gain into each output from one input.
std::vector<float> GainsFrom(unsigned inInput, const Panner& inPanner)
{
    // With 1 on the chosen input and 0 on the others, the single output frame is the gain itself.
    const Signal one = [=](unsigned inChannel, std::int64_t) { return inChannel == inInput ? 1.0f : 0.0f; };
    const AudioBuffer output = Panned(inPanner, MakeBuffer(inPanner->GetNumInputChannels(), 1, one));
    std::vector<float> gains;
    for (unsigned channel = 0; channel < output.GetNumChannels(); ++channel)
        gains.push_back(output[channel][0]);
    return gains;
}

TEST(PanLaw, ABalanceFadesTheFarSideByASineAndLeavesTheNearSide)
{
    Host host;
    for (const float balance : kPans) {
        SCOPED_TRACE(balance);
        // The angle is worked out in double and narrowed before a float sine. At 0.75 the left
        // gain is sin(0.25 pi) = 0.707 and the right stays 1; at 0.25 it is the other way round;
        // at 0.5 both are 1.
        const float left = balance > 0.5f ? std::sin(static_cast<float>((1.0 - balance) * kPi)) : 1.0f;
        const float right = balance < 0.5f ? std::sin(static_cast<float>(balance * kPi)) : 1.0f;

        const AudioBuffer stereo = Panned(
            MakePanner(host, kPanProcessorType_StereoToStereo, {balance}), MakeBuffer(2, 9, Position));
        EXPECT_TRUE(Holds(stereo, Balanced(left, right)));
        // Bit n stands for channel n. At balance 0 the right gain is sin(0) = 0, so channel 1 must
        // be flagged as silent and not merely hold zeros; at 1 the same goes for channel 0.
        EXPECT_EQ(FlagsOf(stereo), balance == 0.0f ? 0b10u : balance == 1.0f ? 0b01u : 0u);

        // A send hands over as few channels as its track has; a last one without a partner is a left one.
        for (const unsigned inputs : {32u, 5u, 1u}) {
            const AudioBuffer pairs = Panned(
                MakePanner(host, kPanProcessorType_Balance, {balance}), MakeBuffer(inputs, 9, Position));
            // With 5 inputs, channel 4 is even and takes the left gain, while the outputs from 5
            // up must be written with zeros.
            EXPECT_TRUE(Holds(pairs, Balanced(left, right, [=](unsigned inChannel, std::int64_t inFrame) {
                return inChannel < inputs ? Position(inChannel, inFrame) : 0.0f;
            })));
            // Unlike the stereo panner, this one flags nothing, not even at the edges or for
            // outputs that had no input.
            EXPECT_EQ(FlagsOf(pairs), 0u);
        }
    }
}

TEST(PanLaw, MonoKeepsItsPowerAndIsExactAtTheEdges)
{
    Host host;
    for (const float pan : kPans) {
        const std::vector<float> gains
            = GainsFrom(0, MakePanner(host, kPanProcessorType_MonoToStereo, {pan}));
        // Only the right gain is pinned to a formula. The left one follows from the next two
        // checks: it is not negative, and the squares of both add up to 1, which leaves the
        // cosine. At 0.5 both are 0.707.
        EXPECT_EQ(gains[1], std::sin(static_cast<float>(kPi * 0.5 * pan)));
        EXPECT_GE(gains[0], 0.0f);
        EXPECT_NEAR(std::hypot(gains[0], gains[1]), 1.0f, 2e-7f) << pan;
    }
    // 0.9999 must already behave like 1: a plain cosine would leave about 0.00016 on the left, but
    // the left output has to be silent and flagged.
    for (const float pan : {0.0f, 0.9999f, 1.0f}) {
        const AudioBuffer output
            = Panned(MakePanner(host, kPanProcessorType_MonoToStereo, {pan}), MakeBuffer(1, 9, Position));
        EXPECT_TRUE(Holds(output, SumsOf(pan == 0.0f ? Sums{{0}} : Sums{{}, {0}}))) << pan;
        EXPECT_EQ(FlagsOf(output), pan == 0.0f ? 0b10u : 0b01u);
    }
}

TEST(PanLaw, SurroundGainsFollowTheirCurves)
{
    // On a quarter circle: 0 at 0 and 1 at 1.
    const auto rise = [](double inShare) { return std::sin(inShare * kPi / 2); };
    Host host;
    for (const float pan : kPans) {
        for (const auto& [rear, centre] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}, {0.3f, 0.6f}}) {
            SCOPED_TRACE(testing::Message() << pan << " " << rear << " " << centre);
            // The centre share slides each front gain between two curves: at 0 the lerp takes
            // inOpen, at 1 it takes inNarrow, cut off at 0. For mono at pan 0.25 the left gain is
            // rise(0.75) = 0.924 with no centre and rise(0.5) = 0.707 with a full one, where the
            // right gain has dropped to 0.
            const auto front = [&, rear = rear, centre = centre](double inOpen, double inNarrow) {
                return rise(std::lerp(std::max(inNarrow, 0.0), inOpen, rise(1.0 - centre)))
                    * rise(1.0 - rear);
            };
            const double middle = std::sin(pan * kPi);
            const double centreGain = middle * rise(1.0 - rear) * rise(centre);
            // One row per input: the mono one, then the left and right of stereo. The columns are
            // front left, front right, centre, LFE, rear left and rear right. A stereo side never
            // crosses over: it only fades once the pan has passed the centre away from it, so at
            // 0.75 the left input has a front share of 0.5 and a rear factor of 0.707. Each side
            // feeds half of the centre gain.
            const std::array<double, 6> expected[] = {
                {front(1.0 - pan, 1.0 - 2 * pan), front(pan, 2 * pan - 1.0), centreGain, 0,
                    rise(1.0 - pan) * rise(rear), rise(pan) * rise(rear)},
                {front(std::min(2.0 - 2 * pan, 1.0), 1.0 - 2 * pan), 0, centreGain / 2, 0,
                    (pan > 0.5f ? middle : 1) * rise(rear), 0},
                {0, front(std::min(2.0 * pan, 1.0), 2 * pan - 1.0), centreGain / 2, 0, 0,
                    (pan < 0.5f ? middle : 1) * rise(rear)},
            };

            // The last value is the LFE level; at 0 it keeps output 3 at the zero of the table.
            const Panner mono = MakePanner(host, kPanProcessorType_MonoTo51, {pan, rear, centre, 0.0f});
            const Panner stereo = MakePanner(host, kPanProcessorType_StereoTo51, {pan, rear, centre, 0.0f});
            const std::vector<float> actual[]
                = {GainsFrom(0, mono), GainsFrom(0, stereo), GainsFrom(1, stereo)};
            // Walks the 3 by 6 table with one index: i = 14 is row 2, output 2, the centre gain of
            // the right stereo input.
            for (unsigned i = 0; i < 3 * 6; ++i)
                EXPECT_NEAR(actual[i / 6][i % 6], expected[i / 6][i % 6], 3e-7)
                    << "input " << i / 6 << ", output " << i % 6;
        }
    }
}

// With no centre share and no LFE the power splits over four outputs. At pan 0.25 and rear 0.5 the
// sides hold 0.854 and 0.146 of it, each halved between front and rear, and the sum is 1.
TEST(PanLaw, MonoKeepsItsPowerAnywhereAmongTheFourCorners)
{
    Host host;
    for (const float pan : kPans) {
        for (const float rear : kPans) {
            double power = 0;
            for (const float gain :
                GainsFrom(0, MakePanner(host, kPanProcessorType_MonoTo51, {pan, rear, 0.0f, 0.0f})))
                power += double{gain} * gain;
            EXPECT_NEAR(power, 1.0, 1e-6) << pan << " " << rear;
        }
    }
}

constexpr unsigned kLfe = 3;

// Does not settle the panner, so the filter goes on from wherever the previous block left it.
std::vector<float> LfeOf(const Panner& inPanner, unsigned inFrames, const Signal& inSignal)
{
    return SamplesOf(Panned(inPanner, MakeBuffer(inPanner->GetNumInputChannels(), inFrames, inSignal)), kLfe);
}

TEST(LfeFeed, IsAButterworthLowPassAt120HertzTimesTheLevel)
{
    Host host;
    const Panner mono = MakePanner(host, kPanProcessorType_MonoTo51, {0.1f, 0.3f, 0.6f, 0.5f});
    // A constant input passes the low-pass with gain 1, so what remains at the end is the level,
    // whatever the pan, rear and centre values are.
    EXPECT_NEAR(LfeOf(mono, 9600, Constant(1.0f)).back(), 0.5f, 5e-4f);
    for (const double hertz : {30.0, 120.0, 480.0}) {
        const std::vector<float> lfe = LfeOf(mono, 9600, Sine(hertz, 1.0));
        // Fits only the second half, after the filter has settled, and divides the level of 0.5
        // out again.
        const double gain = FitSine(std::span(lfe).last(4800), hertz).mAmplitude / 0.5;
        // The curve gives -0.02 dB at 30 Hz, -3.01 dB at 120 Hz and, as (480 / 120)^4 is 256,
        // -24.1 dB at 480 Hz.
        EXPECT_NEAR(20 * std::log10(gain), -10 * std::log10(1 + std::pow(hertz / 120, 4)), 0.02) << hertz;
    }

    // The two sides of a stereo input are crossfaded into it by the pan.
    const Panner stereo = MakePanner(host, kPanProcessorType_StereoTo51, {1 / 3.0f, 0.3f, 0.6f, 1.0f});
    // At pan 1/3 the angle is 30 degrees: the left side counts cos = 0.866 and the right one sin =
    // 0.5, so 0.866 * 1 - 0.5 * 0.5 = 0.616. The unequal inputs of opposite sign would show
    // swapped sides, which give 0.067.
    EXPECT_NEAR(
        LfeOf(stereo, 9600, Balanced(1.0f, -0.5f, Constant(1.0f))).back(), std::sqrt(0.75) - 0.25, 1e-3);
}

TEST(LfeFeed, AnswersAClickWithTheBiquadsOwnResponse)
{
    const auto w = static_cast<float>(120.0 / 48000.0 * 2.0 * kPi);
    const auto alpha = static_cast<float>(std::sin(w) * Vq::kSqrt2Over264);
    const float a2 = (1.0f - alpha) / (alpha + 1.0f);
    const auto a1 = static_cast<float>((a2 + 1.0) * std::cos(w));
    // Makes the gain 1 for a constant input: the input weights add up to 4 g, which equals 1 - a1
    // + a2.
    const float g = (a2 + 1.0f - a1) * 0.25f;

    // y[k] = g (x[k] + 2 x[k-1] + x[k-2]) + a1 y[k-1] - a2 y[k-2], for x a click at 0, at the level 0.5.
    std::vector<float> expected;
    float y1 = 0.0f;
    float y2 = 0.0f;
    for (int k = 0; k < 12; ++k) {
        // The click has already gone through the weights 1, 2, 1, so x is 1, 2, 1 and then 0. The
        // first two outputs are g and 2 g + a1 g, before the level.
        const float x = (k == 0 ? 1.0f : 0.0f) + (k == 1 ? 2.0f : 0.0f) + (k == 2 ? 1.0f : 0.0f);
        const float y = x * g + y1 * a1 - y2 * a2;
        expected.push_back(y * 0.5f);
        // Shifts the history in one step: y2 takes the old y1 while y1 takes y. It must follow the
        // use of both above.
        y2 = std::exchange(y1, y);
    }

    Host host;
    const Signal click = [](unsigned, std::int64_t inFrame) { return inFrame == 0 ? 1.0f : 0.0f; };
    const std::vector<float> lfe
        = LfeOf(MakePanner(host, kPanProcessorType_MonoTo51, {0.5f, 0, 0, 0.5f}), 12, click);
    ASSERT_EQ(lfe.size(), expected.size());
    for (std::size_t k = 0; k < lfe.size(); ++k)
        EXPECT_NEAR(lfe[k], expected[k], std::abs(expected[k]) * 1e-5f) << k;
}

TEST(LfeFeed, KeepsItsHistoryThroughSilentAndMutedBlocksButNotInAClone)
{
    Host host;
    const std::vector<float> whole
        = LfeOf(MakePanner(host, kPanProcessorType_MonoTo51, {0.5f, 0, 0, 1}), 20, Noise(1));

    // The level is 0 at frame 0 and 1 at frame 7, so the two blocks below are a muted one and a
    // full one on the same panner.
    const Panner panner = host.Pan(
        kPanProcessorType_MonoTo51, {Fixed(0.5f), Fixed(0), Fixed(0), Automated({{0, 0.0f}, {7, 1.0f}})});
    // Muted output must not stop the filter: it has to take in these 7 frames, or the next block
    // could not match the uninterrupted run from frame 7 on.
    EXPECT_EQ(LfeOf(Settled(host, panner, 0), 7, Noise(1)), std::vector(7, 0.0f));
    EXPECT_EQ(
        LfeOf(Settled(host, panner, 7), 13, From(7, Noise(1))), std::vector(whole.begin() + 7, whole.end()));
    // Settled at frame 7 for the full level, but fed the noise from its start: equality with the
    // whole run shows that the clone began with an empty history. The different rate passed to
    // Clone must not change the response.
    EXPECT_EQ(LfeOf(Settled(host, panner->Clone(kelomediatypes::kFrameRate_Audio44100, 16), 7), 20, Noise(1)),
        whole);
}

TEST(LfeFeed, DecaysToZeroWithoutDenormals)
{
    Host host;
    const Signal click = [](unsigned, std::int64_t inFrame) { return inFrame == 0 ? 1.0f : 0.0f; };
    const std::vector<float> tail
        = LfeOf(MakePanner(host, kPanProcessorType_MonoTo51, {0.5f, 0, 0, 1}), 12000, click);
    // A 120 Hz Butterworth at 48000 frames a second decays by about e^-0.011 a frame. That leaves
    // a normal float at frame 4000 but falls below the smallest float before 12000, so the tail
    // has to pass the denormal range, and must reach exact zero without yielding a value from it.
    EXPECT_EQ(
        std::ranges::count(tail, FP_SUBNORMAL, [](float inSample) { return std::fpclassify(inSample); }), 0);
    EXPECT_NE(tail[4000], 0.0f);
    EXPECT_EQ(tail.back(), 0.0f);
}

TEST(LfeFeed, ForgetsASampleThatIsNoNumberAfterItsBlock)
{
    for (const PanProcessorType type : {kPanProcessorType_MonoTo51, kPanProcessorType_StereoTo51}) {
        for (const float bad : {kPoison, float{INFINITY}}) {
            SCOPED_TRACE(testing::Message() << "panner " << type << ", " << bad);
            Host host;
            const Panner panner = MakePanner(host, type, {0.5f, 0, 0, 1});
            const Signal glitch = [&](unsigned inChannel, std::int64_t inFrame) {
                return inFrame == 5 ? bad : Noise(1)(inChannel, inFrame);
            };
            const std::vector<float> struck = LfeOf(panner, 20, glitch);
            // The recursion feeds the bad sample back, so the rest of the struck block stays bad,
            // up to its last frame.
            EXPECT_FALSE(std::isfinite(struck.back()));

            AudioBuffer silence = MakeBuffer(panner->GetNumInputChannels(), 20);
            silence.Zero();
            EXPECT_TRUE(Holds(Panned(panner, silence), kSilence));
            // Equality with a new panner shows that nothing is left in the filter, neither the bad
            // sample nor the noise around it.
            EXPECT_EQ(
                LfeOf(panner, 20, Noise(2)), LfeOf(MakePanner(host, type, {0.5f, 0, 0, 1}), 20, Noise(2)));
        }
    }

    // Through a track, the blocks after it sound as on a graph that was first pulled after it.
    Host host;
    const auto track = [&](bool inGlitches) {
        // Shared, so that copies of the signal use up the same flag. The first read of frame 3
        // clears it, and the later replay from 0 gets plain noise.
        auto isFirst = std::make_shared<bool>(inGlitches);
        const Signal source = [=](unsigned inChannel, std::int64_t inFrame) {
            return inFrame == 3 && std::exchange(*isFirst, false) ? kPoison : Noise(1)(inChannel, inFrame);
        };
        return host.ClipTrack(host.Play(1, source),
            {.mPanner = host.Pan(kPanProcessorType_MonoTo51, {Fixed(0.5f), Fixed(0), Fixed(0), Fixed(1)}),
                .mNumChannels = 6});
    };
    const Generator struck = track(true);
    const Generator clean = track(false);
    // Only the struck track is pulled here; the clean one is pulled for the first time at the
    // seek.
    EXPECT_FALSE(std::isfinite(SamplesOf(Pull(struck, 0, 64, {.mNumChannels = 6}), kLfe).back()));
    for (const std::int64_t frame : {48000, 0}) { // a seek, then a replay
        SCOPED_TRACE(frame);
        EXPECT_EQ(SamplesOf(Pull(struck, frame, 64, {.mNumChannels = 6}), kLfe),
            SamplesOf(Pull(clean, frame, 64, {.mNumChannels = 6}), kLfe));
    }
}

TEST(LfeFeed, IsSilentWithoutAFrameRate)
{
    Host host;
    // Goes to the factory directly to pass a default-built FrameRate. The panner is still made,
    // and its LFE must give zeros; kFrameRate_Zero is another case, which the factories refuse.
    const Panner panner = Create<IAudioPanProcessor>(CantrixFactory::CreateAudioPanProcessorRenderer,
        host.mContext, FrameRate(), kPanProcessorType_MonoTo51, true, AudioParameterList(4, Fixed(0.5f)));
    EXPECT_EQ(LfeOf(Settled(host, panner), 9, Position), std::vector(9, 0.0f));
}

} // namespace
} // namespace Cx::Testing
