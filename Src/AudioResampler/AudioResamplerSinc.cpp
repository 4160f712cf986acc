/*
 * Resamples through a block filter whose output rarely matches the frames wanted, and keeps the
 * surplus in an overflow for the next call. Init must come first; then, for each block,
 * GetInputBufferSize says how much input to bring and Process turns it into output. Process serves
 * held frames before it filters new input. With a ratio out of range there is no filter, and the
 * output is silence.
 */
#include "AudioResampler/AudioResamplerSinc.h"

#include "SampleBuffers/SampleLoops.h"

#include <kelocore/Contract.h>

#include <utility>

namespace Cx {
namespace {

constexpr const char* kSource = R"(..\..\Src\AudioResampler\AudioResamplerSinc)";

// The ratio counts input frames per output frame: 0.04 makes 25 frames of one, 16 makes one of 16.
constexpr double kMinRatio = 0.04;
constexpr double kMaxRatio = 16.0;
constexpr unsigned kMaxOutOfRangeRequest = 2048;

constexpr unsigned kOverflowFrames = 0x10000;
constexpr unsigned kHighQualityOverflowFrames = 0x40000;

} // namespace

void AudioResamplerSinc::Init(
    const FrameRate& inInputRate, const FrameRate& inOutputRate, unsigned inNumChannels, bool inHighQuality)
{
    mNumChannels = Resampling::CheckChannelCount(inNumChannels);
    mInputRate = inInputRate;
    mOutputRate = inOutputRate;
    // Dropped first, so that a ratio out of range does not leave the previous filter in use.
    mFilter.reset();
    mOverflowStart = mOverflowEnd = 0;

    if (const double ratio = GetRatio(); ratio >= kMinRatio && ratio <= kMaxRatio) {
        mOverflow.Init(mNumChannels, inHighQuality ? kHighQualityOverflowFrames : kOverflowFrames);
        mFilter.emplace(ratio, mNumChannels, inHighQuality);
    }
    mInited = true;
}

// Init has to be called again before further use; it also empties the overflow, which is left
// alone here.
void AudioResamplerSinc::Reset()
{
    mInited = false;
    mIsFirstRequest = true;
}

unsigned AudioResamplerSinc::GetOutputBufferSize(unsigned inInputFrames) const
{
    KELO_EXPECTS(mInited, kSource, "Cx::AudioResamplerSinc::GetOutputBufferSize", 118);
    return mFilter ? Resampling::ToFrameCount(inInputFrames / GetRatio()) : 1;
}

unsigned AudioResamplerSinc::GetInputBufferSize(unsigned inOutputFrames)
{
    KELO_EXPECTS(mInited, kSource, "Cx::AudioResamplerSinc::GetInputBufferSize", 134);
    if (!mFilter) {
        const double frames
            = inOutputFrames * GetFramesPerSecond(mInputRate) / GetFramesPerSecond(mOutputRate);
        return std::clamp(Resampling::ToFrameCount(frames), 1u, kMaxOutOfRangeRequest);
    }

    const std::int64_t halfBlock = mFilter->GetHalfBlock();
    const auto average = static_cast<std::int64_t>(inOutputFrames * GetRatio());
    // Rounds up to whole half blocks: an average of 441 with half blocks of 256 gives 512.
    std::int64_t frames = (average + halfBlock - 1) / halfBlock * halfBlock;
    // Asking clears the flag, so only one request after a Reset gets the two extra half blocks,
    // and a repeated call can answer differently.
    if (std::exchange(mIsFirstRequest, false))
        frames += 2 * halfBlock;
    else
        frames = GetHeldFrames() >= inOutputFrames ? 0 : FitRequest(frames, inOutputFrames);
    return Resampling::ToFrameCount(static_cast<double>(frames));
}

/// The average need can fall a frame short, and with huge blocks its surplus would pile up past the overflow.
std::int64_t AudioResamplerSinc::FitRequest(std::int64_t inInputFrames, unsigned inOutputFrames) const
{
    // The caller comes here only with fewer frames held than wanted, so this unsigned subtraction
    // cannot wrap.
    const std::int64_t missing = inOutputFrames - GetHeldFrames();
    std::int64_t frames = inInputFrames;
    while (mFilter->GetYield(frames).mLeast < missing)
        frames += mFilter->GetHalfBlock();
    // Even the largest yield must fit in the output and the overflow together: 100 missing frames
    // and an overflow of 65536 allow 65636. This runs last, so it wins over the lower bound.
    while (mFilter->GetYield(frames).mMost > missing + mOverflow.GetBufferSize())
        frames -= mFilter->GetHalfBlock();
    return frames;
}

void AudioResamplerSinc::Process(
    const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
{
    KELO_EXPECTS(mInited, kSource, "Cx::AudioResamplerSinc::Process", 186);
    if (!mFilter)
        return outOutput.Zero();

    const Resampling::Block block(mNumChannels, inInput, outOutput, inInputFrames, inOutputFrames);
    unsigned written = MoveFromOverflow(block);
    // FilterInput restarts the overflow, so it may run only once that is drained. If frames are
    // still held, the output is already full.
    if (GetHeldFrames() == 0)
        written = FilterInput(block, written);
    if (written > 0)
        outOutput.NoLongerZero();

    // Frames are left only if the caller gave less than it should have.
    for (unsigned channel = 0; channel < block.mNumChannels; ++channel)
        SampleLoops::Clear(block.mOutput[channel] + written, block.mOutputFrames - written);
}

unsigned AudioResamplerSinc::MoveFromOverflow(const Resampling::Block& inBlock)
{
    const unsigned frames = std::min(GetHeldFrames(), inBlock.mOutputFrames);
    for (unsigned channel = 0; channel < inBlock.mNumChannels; ++channel)
        SampleLoops::Copy(mOverflow[channel] + mOverflowStart, inBlock.mOutput[channel], frames);
    // With 300 frames held and 128 wanted, 172 stay for the next call.
    mOverflowStart += frames;
    return frames;
}

/// Fills the output from `inStart` on, and then the empty overflow. Returns where the output now ends.
unsigned AudioResamplerSinc::FilterInput(const Resampling::Block& inBlock, unsigned inStart)
{
    mOverflowStart = mOverflowEnd = 0;
    unsigned written = inStart;
    for (unsigned taken = 0; taken < inBlock.mInputFrames;) {
        const unsigned frames = mFilter->Write(inBlock, taken);
        // The output is read before the overflow to keep the frames in order of time. Both reads
        // take frames out of the filter, which makes room for the next Write.
        written += mFilter->Read(inBlock.mOutput, inBlock.mNumChannels, written, inBlock.mOutputFrames);
        mOverflowEnd += mFilter->Read(
            mOverflow.GetFloatBuffers(), mNumChannels, mOverflowEnd, mOverflow.GetBufferSize());
        if (frames == 0)
            break; // far more was given than asked for, and there is no room for the rest
        taken += frames;
    }
    return written;
}

} // namespace Cx
