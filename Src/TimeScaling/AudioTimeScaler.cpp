/*
 * Tells a caller how much input or output to bring, then passes the samples to a `PhaseVocoder`.
 * `Init` settles one of three states: not initialised, where `Process` returns 0; out of range,
 * where it writes silence without a vocoder; or ready, with both a geometry and a vocoder. The
 * first request for an input or output size after that accounts for a start latency, and later
 * ones do not.
 */
#include "TimeScaling/AudioTimeScaler.h"

#include <kelocore/Contract.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace Cx {
namespace {

constexpr std::int64_t kSizeStep = VocoderGeometry::kSizeStep;

// What the first request adds, in input frames. Shrinking needs more input before any output is complete.
constexpr std::int64_t kStretchingLatency = 8192;
constexpr std::int64_t kShrinkingLatency = 24576;

// Goes strictly above: an estimate of exactly two steps gives three, and 0 gives one.
std::int64_t GetStepAbove(double inEstimate)
{
    return (static_cast<std::int64_t>(inEstimate) / kSizeStep + 1) * kSizeStep;
}

// A whole number of steps stays as it is, unlike in `GetStepAbove`.
std::int64_t RoundUpToStep(std::int64_t inFrames)
{
    return (inFrames + kSizeStep - 1) / kSizeStep * kSizeStep;
}

unsigned Saturate(std::int64_t inFrames)
{
    return static_cast<unsigned>(std::clamp<std::int64_t>(inFrames, 0, std::numeric_limits<unsigned>::max()));
}

} // namespace

void AudioTimeScaler::Init(double inRatio, const FrameRate& inFrameRate, unsigned inNumChannels,
    double inFrequencyScale, unsigned inFftSize, unsigned inWindowMode)
{
    Reset();
    mGeometry.reset();
    mNumChannels = 0;
    mOutOfRange = false;

    // Everything else comes before the ratio: what cannot be served leaves a scaler not initialised, even
    // for silence.
    const double rate = GetFramesPerSecond(inFrameRate);
    if (inNumChannels > kMaxAudioBufferChannels || rate <= 0.0 || std::isinf(rate)
        || !VocoderGeometry::Accepts(inFrequencyScale, inFftSize, inWindowMode))
        return;

    mOutOfRange = inRatio < GetMinRatio() || inRatio > GetMaxRatio();
    if (!mOutOfRange) {
        const auto geometry = VocoderGeometry::Make(inRatio, inFrequencyScale, inFftSize, inWindowMode);
        if (!geometry)
            return;
        try {
            mVocoder.emplace(*geometry, rate, inNumChannels);
        } catch (const std::bad_alloc&) {
            return;
        }
        // Set only once the vocoder exists, so a failed allocation leaves no geometry and
        // `GetMaxInputBufferSize` answers 0.
        mGeometry = geometry;
    }
    mNumChannels = inNumChannels;
    mInited = true;
}

// The geometry and the out-of-range mark stay, but `Process` returns 0 until the next `Init`.
void AudioTimeScaler::Reset()
{
    mVocoder.reset();
    mInited = false;
    mStartLatencyPending = true;
}

unsigned AudioTimeScaler::GetOutputBufferSize(unsigned inInputFrames)
{
    if (mOutOfRange)
        return 1;
    if (!mInited)
        return 0;

    const std::int64_t estimate = GetStepAbove(GetRatio() * inInputFrames);
    // The first request spends the flag, even if it gets 0, and `GetInputBufferSize` shares it. At
    // a ratio of 2, a first 4096 input frames give 0, as they are fewer than 8192; the same
    // request again gives the step above 8192.
    const std::int64_t latency = std::exchange(mStartLatencyPending, false) ? GetStartLatency() : 0;
    return inInputFrames < latency ? 0 : Saturate(estimate - latency);
}

unsigned AudioTimeScaler::GetInputBufferSize(unsigned inOutputFrames)
{
    if (mOutOfRange)
        return inOutputFrames;
    if (!mInited)
        return 0;

    const std::int64_t latency = std::exchange(mStartLatencyPending, false) ? GetStartLatency() : 0;
    if (latency == 0 && mVocoder->GetHeldFrames() >= inOutputFrames)
        return 0;

    // The estimate knows nothing of where the hops fall. Hosts know its sizes, so it stands unless it would
    // leave frames unwritten or lose some.
    const std::int64_t estimate = EstimateInput(inOutputFrames) + latency;
    const std::int64_t surplus = mVocoder->GetOutputFor(estimate) - inOutputFrames;
    if (surplus >= 0 && surplus <= mGeometry->GetFifoCapacity())
        return Saturate(estimate);
    // The exact need allows for held frames and input already taken, and leaves the latency out.
    return Saturate(RoundUpToStep(mVocoder->GetInputFor(inOutputFrames)));
}

unsigned AudioTimeScaler::GetMaxInputBufferSize(unsigned inOutputFrames)
{
    // Tests the geometry and not `mInited`, so the answer is the same after `Reset`. The pending
    // latency is left alone.
    if (!mGeometry)
        return mOutOfRange ? inOutputFrames : 0;

    // No block needs more input than the first, which has the windows to fill.
    const std::int64_t firstNeed = mGeometry->GetInputFor(inOutputFrames, 0);
    return Saturate(std::max(EstimateInput(inOutputFrames) + GetStartLatency(), RoundUpToStep(firstNeed)));
}

unsigned AudioTimeScaler::Process(
    AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
{
    if (!mInited)
        return 0;
    if (mOutOfRange) {
        outOutput.Zero();
        return inOutputFrames;
    }
    if (!KELO_EXPECTS(HasRoomFor(inInput, inInputFrames) && HasRoomFor(outOutput, inOutputFrames))) {
        outOutput.Zero();
        return 0;
    }
    return mVocoder->Process(inInput, outOutput, inInputFrames, inOutputFrames);
}

std::int64_t AudioTimeScaler::EstimateInput(unsigned inOutputFrames) const
{
    return GetStepAbove(inOutputFrames / static_cast<double>(mGeometry->mRatio));
}

std::int64_t AudioTimeScaler::GetStartLatency() const
{
    return mGeometry->mRatio > 1.0f ? kStretchingLatency : kShrinkingLatency;
}

// No frames need no room, so an empty input passes whatever its channels. Otherwise the allocated
// size counts, not the use size.
bool AudioTimeScaler::HasRoomFor(const AudioBuffer& inBuffer, unsigned inFrames) const
{
    return inFrames == 0
        || (inBuffer.GetNumChannels() >= mNumChannels && inBuffer.GetAllocatedSize() >= inFrames);
}

} // namespace Cx
