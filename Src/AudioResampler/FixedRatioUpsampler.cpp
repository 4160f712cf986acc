/*
 * Each output is a weighted sum of nine or ten input frames, and its phase, the place between two
 * input frames, picks the constant set of weights. One integer, `mPhase`, carries the position
 * from block to block, and the history supplies the taps that lie before a block's input. The
 * request for input and the filtering both start from that position, so neither drifts through
 * rounding.
 */
#include "AudioResampler/FixedRatioUpsampler.h"

#include <numeric>

namespace Cx {
namespace {

// The normal sinc filter, for an output on an input frame and for those past it.
constexpr float kOnFrame[] = {2.3786186e-9f, -7.942459e-9f, 1.6327997e-8f, -2.4245537e-8f, 0.98899406f,
    -2.4245537e-8f, 1.6327997e-8f, -7.942459e-9f, 2.3786186e-9f};
constexpr float kHalfPast[] = {0.0023667177f, -0.015379166f, 0.054600246f, -0.1572644f, 0.6101129f,
    0.6101129f, -0.1572644f, 0.054600246f, -0.015379166f, 0.0023667177f};
constexpr float kOneThirdPast[] = {0.0030268815f, -0.01690132f, 0.056786474f, -0.16295487f, 0.8065488f,
    0.38666168f, -0.11434115f, 0.039143216f, -0.010339182f, 0.001311488f};
constexpr float kTwoThirdsPast[] = {0.001311488f, -0.010339182f, 0.039143216f, -0.11434115f, 0.38666168f,
    0.8065488f, -0.16295487f, 0.056786474f, -0.01690132f, 0.0030268815f};

// The index is the phase, so the order of the sets matters. The upsamplers keep a span of these
// arrays, which must therefore live as long as the program.
constexpr std::span<const float> kHalves[] = {kOnFrame, kHalfPast};
constexpr std::span<const float> kThirds[] = {kOnFrame, kOneThirdPast, kTwoThirdsPast};

// Ten keeps both numerators whole: 10 * 2 / 1 = 20 and 10 * 3 / 2 = 15.
constexpr unsigned kRatioDenominator = 10;

// The weights set the length, so `kOnFrame` reads nine taps and the other sets ten.
float Weigh(std::span<const float> inWeights, const float* inTaps)
{
    return std::inner_product(inWeights.begin(), inWeights.end(), inTaps, 0.0f);
}

} // namespace

AudioResampler1to2Specialized::AudioResampler1to2Specialized(unsigned inNumChannels)
    : FixedRatioUpsampler(kHalves, 1, inNumChannels)
{
}

AudioResampler2to3Specialized::AudioResampler2to3Specialized(unsigned inNumChannels)
    : FixedRatioUpsampler(kThirds, 2, inNumChannels)
{
}

FixedRatioUpsampler::FixedRatioUpsampler(
    std::span<const Weights> inPhases, int inStep, unsigned inNumChannels)
    : mPhases(inPhases)
    , mStep(inStep)
{
    mHistory.Init(inNumChannels);
    Reset(0);
}

void FixedRatioUpsampler::Reset(std::int64_t inPosition)
{
    const int phases = GetPhasesPerFrame();
    // The extra `phases` start the stream one frame into the input. In thirds, position 4 gives 4
    // % 3 * 2 % 3 + 3 = 5, which is one and two-thirds frames.
    mPhase = inPosition % phases * mStep % phases + phases;
    mHistory.Clear();
}

unsigned FixedRatioUpsampler::GetRatioNumerator() const
{
    return kRatioDenominator * GetPhasesPerFrame() / mStep;
}

unsigned FixedRatioUpsampler::GetRatioDenominator() const
{
    return kRatioDenominator;
}

unsigned FixedRatioUpsampler::GetInputBufferSize(unsigned inOutputFrames) const
{
    if (inOutputFrames == 0)
        return 0;
    // The taps need two frames from the last output's own on; raising by half asks for a third.
    const double margin = mStep + 1;
    const double phases = GetPhasesPerFrame();
    // After `Reset(0)`, 480 outputs in halves ask for 239.5 + 1 + 2 = 242.5, cut to 242. The last
    // output has phase 481 and its last tap is frame 241.
    return Resampling::ToFrameCount(
        (inOutputFrames - 1.0) * mStep / phases + static_cast<double>(mPhase) / phases + margin);
}

void FixedRatioUpsampler::Process(
    const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
{
    const Resampling::Block block(
        mHistory.GetNumChannels(), inInput, outOutput, inInputFrames, inOutputFrames);
    for (unsigned channel = 0; channel < block.mNumChannels; ++channel)
        ProcessChannel(block, channel);
    // Every channel starts from the same phase, so it moves only after the loop. It goes negative
    // once the input runs ahead of the outputs.
    mPhase += std::int64_t{inOutputFrames} * mStep - std::int64_t{inInputFrames} * GetPhasesPerFrame();
    mHistory.Append(block);
}

void FixedRatioUpsampler::ProcessChannel(const Resampling::Block& inBlock, unsigned inChannel) const
{
    const int phases = GetPhasesPerFrame();
    // Division that rounds down, also for a negative position: in thirds, -1 becomes phase 2 of
    // frame -1, and the first tap is -9.
    std::int64_t phase = (mPhase % phases + phases) % phases;
    std::int64_t firstTap = (mPhase - phase) / phases - kTapsBehind;

    for (float& sample : std::span(inBlock.mOutput[inChannel], inBlock.mOutputFrames)) {
        if (firstTap >= 0 && firstTap + kMaxTaps <= inBlock.mInputFrames)
            sample = Weigh(mPhases[phase], inBlock.mInput[inChannel] + firstTap);
        else
            sample = Weigh(mPhases[phase], mHistory.Gather<kMaxTaps>(inBlock, inChannel, firstTap).data());

        phase += mStep;
        // One subtraction is enough because the step is smaller than a frame.
        if (phase >= phases) {
            phase -= phases;
            ++firstTap;
        }
    }
}

} // namespace Cx
