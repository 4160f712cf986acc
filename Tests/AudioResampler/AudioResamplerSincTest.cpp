/*
 * Checks the windowed-sinc resampler against an independently computed filter and against exact
 * input requests. The ideal filter works out each weight directly and gives the expected sample
 * for an output frame, which the first test compares with the streamed result. The other tests pin
 * down the bookkeeping: how much input is asked for, when output turns silent, and what survives
 * Init and Reset. A resampler carries input and phase from call to call, so the order of calls is
 * part of what is tested.
 */
#include "AudioResampler/Streaming.h"
#include "Support/ContractRecorder.h"

#include <cmath>
#include <numbers>

namespace Cx::Testing {
namespace {

double BesselI0(double inX)
{
    double sum = 0;
    // The root goes from (x/2)^(k-1)/(k-1)! to the next power by one multiplication, so no
    // factorial is formed. For inX = 2 the squared terms start 1, 1, 0.25.
    for (double k = 1, root = 1; k < 30; root *= inX / 2 / k++)
        sum += root * root;
    return sum;
}

/// The filter as mathematics, in double precision and without a table.
struct IdealFilter {
    // Above ratio 1 the lobe widens with the step, which lowers the cutoff. The short filter at
    // 2.53125 has a step of 303.75 and a lobe of 303 phases; at 0.0625 the lobe stays at 120. The
    // initialisers read earlier members, so the declaration order matters.
    IdealFilter(double inRatio, bool inHighQuality)
        : mPhases(inHighQuality ? 2400 : 120)
        , mLobes(inHighQuality ? 50 : 5)
        , mStep(static_cast<float>(mPhases * inRatio))
        , mLobeWidth(std::max<double>(std::trunc(mStep), mPhases))
    {
        // The centre weight is the initial 1 of mSum, and symmetry doubles the rest. At ratio 1
        // the short filter is sampled at phases 119, 239, 359, 479 and 599.
        for (double phase = mPhases - 1; phase <= mLobes * mLobeWidth; phase += mPhases)
            mSum += 2 * At(phase);
    }

    double At(double inPhase) const
    {
        const double lobe = inPhase / mLobeWidth;
        // The centre must be caught here, since the sinc below would divide zero by zero. Outside
        // the lobes the weight is 0, which also keeps the square root real.
        if (lobe == 0 || std::abs(lobe) >= mLobes)
            return lobe == 0;
        const double window = BesselI0(6.8 * std::sqrt(1 - std::pow(lobe / mLobes, 2))) / BesselI0(6.8);
        return window * std::sin(std::numbers::pi * lobe) / (std::numbers::pi * lobe);
    }

    float Apply(const Signal& inSignal, std::int64_t inOutputFrame) const
    {
        // Output frame 0 sits on input frame 1, not 0.
        const double position = mPhases + inOutputFrame * mStep;
        const auto frame = static_cast<std::int64_t>(position / mPhases);
        const auto reach = static_cast<std::int64_t>(mLobes * mLobeWidth / mPhases);
        double sum = 0;
        // This covers twice `reach` taps. For output frame 0 at ratio 1 the short filter has reach
        // 5 and reads input frames -3 to 6.
        for (std::int64_t tap = frame - reach + 1; tap <= frame + reach; ++tap) {
            const double phase = tap * mPhases - position;
            const double below = std::floor(phase);
            // Weights are exact only at whole phases and blended linearly between them, so a
            // fractional step such as 110.25 is modelled with the same blending.
            sum += inSignal(0, tap) * std::lerp(At(below), At(below + 1), phase - below);
        }
        return static_cast<float>(sum / mSum);
    }

    double mPhases, mLobes, mStep, mLobeWidth, mSum = 1;
};

// This hears a click where input is handed on, an echo before the start, and input lost to a tiny first
// block.
TEST(AudioResamplerSinc, IsAKaiserWindowedSinc)
{
    // Every step here is exact in a float, so the phase does not drift from the ideal one.
    const std::pair<ResamplerKind, double> cases[] = {{kSinc, 0.0625}, {kSinc, 0.91875}, {kSinc, 1},
        {kSinc, 2.53125}, {kSinc, 16}, {kLongSinc, 0.91875}, {kLongSinc, 1.953125}};
    const Signal noise = FromZero(Noise(1));
    for (const auto& [kind, ratio] : cases) {
        const IdealFilter ideal(ratio, kind.mHighQuality);
        const auto expected = [&](unsigned, std::int64_t inFrame) { return ideal.Apply(noise, inFrame); };
        EXPECT_TRUE(Holds(Resample(kind.Make(ratio), noise, 1, 1200, kRaggedCuts), expected, 2e-6f))
            << kind.mName << " at " << ratio;
    }
}

TEST(AudioResamplerSinc, AsksForHalfBlocksAndForNothingWhileItHoldsEnough)
{
    // With the second case each call uses 100 input frames. The first 384 leave 284, the next call
    // leaves 184 without asking, and a third would leave only 84, so 128 more are requested.
    const struct {
        ResamplerKind mKind;
        double mRatio;
        unsigned mFrames;
        std::vector<unsigned> mRequests;
    } cases[] = {
        {kSinc, 0.5, 512, {512, 256, 256}},
        {kSinc, 0.5, 200, {384, 0, 128, 128, 0, 128}},
        {kLongSinc, 1, 512, {3072, 0, 0, 0, 1024}},
        // The most that the header allows.
        {kSinc, 16, 1, {6144}},
        {kLongSinc, 10.3, 1, {49152}},
    };
    for (const auto& [kind, ratio, frames, requests] : cases) {
        const auto resampler = kind.Make(ratio);
        AudioBuffer output = MakeBuffer(1, frames);
        for (const unsigned request : requests) {
            // Each request depends on what the earlier calls left behind, so a mismatch ends the
            // test.
            ASSERT_EQ(resampler->GetInputBufferSize(frames), request) << kind.mName << " at " << ratio;
            resampler->Process(MakeBuffer(1, request, kSilence), output, request, frames);
        }
    }
}

TEST(AudioResamplerSinc, RequestsNeitherFallShortNorOverfillTheOverflow)
{
    // In the first case a call needs 512.512 input frames; dropping the fraction would lose 133
    // over 260 calls, more than a half block of 128. In the last a call needs 2817, one more than
    // 22 half blocks, so rounding each up separately would pile up 127 surplus frames a call.
    const struct {
        const char* mDanger;
        double mRatio;
        Cuts mCuts;
        unsigned mFrames;
    } cases[] = {
        {"the average need rounds down", 0.5005, {1024}, 260 * 1024},
        {"the same, lowering the rate", 48000 / 44100.0, {118}, 10 * 118},
        {"the phase drifts within one block", 0.0423, {0, 3027, 3289266}, 3027 + 3289266},
        {"the surplus piles up", 0.04, {70425}, 34 * 70425},
    };
    for (const auto& [danger, ratio, cuts, frames] : cases) {
        const AudioBuffer whole = Resample(kSinc.Make(ratio), Noise(2), 1, frames, {frames});
        // The samples must be identical, with no tolerance, so the phase arithmetic may not depend
        // on where the blocks end.
        EXPECT_TRUE(SamplesOf(Resample(kSinc.Make(ratio), Noise(2), 1, frames, cuts)) == SamplesOf(whole))
            << danger;
    }
}

TEST(AudioResamplerSinc, ARatioOutOfRangeGivesSilence)
{
    // The requests still follow the ratio, rounded down and held between 1 and 2048: 200 frames at
    // ratio 20 would need 4000 but ask for 2048, and 10 frames at 0.0399 ask for 1.
    const struct {
        FrameRate mFrom;
        unsigned mFrames, mRequest;
    } cases[] = {{Hertz(20), 100, 2000}, {Hertz(20), 200, 2048}, {Hertz(16.001), 10, 160},
        {Hertz(0.0399), 10, 1}, {{}, 10, 1}};
    const auto resampler = kSinc.Make(1.0);
    for (const auto& [from, frames, request] : cases) {
        SCOPED_TRACE(GetFramesPerSecond(from));
        resampler->Init(from, kOneHertz, 1, false);
        EXPECT_EQ(resampler->GetOutputBufferSize(100), 1u);
        EXPECT_EQ(resampler->GetInputBufferSize(frames), request);
        EXPECT_TRUE(Holds(Resample(resampler, Noise(3), 1, frames), kSilence));
    }
    // The limits themselves, 16 and 0.04, still count as in range: 100 / 16 rounds down to 6, and
    // 100 / 0.04 is 2500.
    EXPECT_EQ(kSinc.Make(16)->GetOutputBufferSize(100), 6u);
    EXPECT_EQ(kSinc.Make(0.04)->GetOutputBufferSize(100), 2500u);
}

TEST(AudioResamplerSinc, UseBeforeInitIsReportedAndSilent)
{
    const auto resampler = AudioResamplerFactory::CreateAudioResampler(kSinc.mQuality);
    // While a recorder lives, a broken contract is noted and the call goes on; without one it
    // throws.
    const ContractRecorder recorder;
    resampler->GetOutputBufferSize(10);
    EXPECT_TRUE(Holds(Resample(resampler, Noise(4), 2, 10), kSilence));
    EXPECT_EQ(recorder.Describe(),
        (std::vector<std::string>{"Cx::AudioResamplerSinc::GetOutputBufferSize:118 mInited",
            "Cx::AudioResamplerSinc::GetInputBufferSize:134 mInited",
            "Cx::AudioResamplerSinc::Process:186 mInited"}));
}

TEST(AudioResamplerSinc, StartsOverByResetAndInit)
{
    const auto resampler = kSinc.Make(1.0);
    const AudioBuffer first = Resample(resampler, Noise(5), 1, 256);

    // Without Reset it does not ask for its read-ahead again, and runs dry half a block early.
    resampler->Init(kOneHertz, kOneHertz, 1, false);
    const auto cutShort
        = [&](unsigned, std::int64_t inFrame) { return inFrame < 128 ? first[0][inFrame] : 0.0f; };
    EXPECT_TRUE(Holds(Resample(resampler, Noise(5), 1, 256), cutShort));

    resampler->Reset();
    // Reset also takes back the initialisation, so Init has to follow before further use.
    EXPECT_THROW(resampler->GetOutputBufferSize(1), kelocore::config::Error);
    resampler->Init(kOneHertz, kOneHertz, 1, false);
    EXPECT_FALSE(resampler->CanChangeRates());
    // The rates are fixed after Init, and this call leaves them as they were.
    resampler->SetRates(Hertz(2), kOneHertz);
    EXPECT_EQ(resampler->GetInputRate(), kOneHertz);
    EXPECT_TRUE(Holds(Resample(resampler, Noise(5), 1, 256), SignalOf(first)));
}

} // namespace
} // namespace Cx::Testing
