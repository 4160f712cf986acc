#include "AudioResampler/SincFilter.h"

#include "AudioResampler/FourFloats.h"
#include "SampleBuffers/SampleLoops.h"

#include <bit>
#include <utility>

namespace Cx {
namespace {

/// Enough free frames in the window that sliding it costs next to nothing.
constexpr int kLeastRoom = 1024;

/// The phase is a float. Its rounding gains or loses less than one output in this many.
constexpr std::int64_t kOutputsPerSlip = 1 << 19;

} // namespace

SincFilter::SincFilter(double inRatio, unsigned inNumChannels, bool inHighQuality)
    : mTable(inRatio, inHighQuality)
    , mHalfBlock(static_cast<int>(std::bit_ceil(16u * mTable.GetTapsBehind() + 1)))
    , mLag(mHalfBlock + mTable.GetTapsBehind() - 1)
    , mFilled(mTable.GetTapsBehind() - 1) // one short, because the first output is at input frame 1
{
    mWindow.Init(inNumChannels, mLag + std::max(mHalfBlock, kLeastRoom));
    mWindow.Zero();
}

SincFilter::Yield SincFilter::GetYield(std::int64_t inInputFrames) const
{
    const auto phases = static_cast<double>(inInputFrames * mTable.GetPhasesPerFrame());
    const auto outputs = static_cast<std::int64_t>(phases / mTable.GetStep());
    const std::int64_t doubt = mTable.IsStepFractional() ? 1 + outputs / kOutputsPerSlip : 0;
    return {outputs - doubt, outputs + doubt + 1};
}

unsigned SincFilter::Write(const Resampling::Block& inBlock, unsigned inStart)
{
    const int done = std::exchange(mCursor.mFirstTap, 0);
    const unsigned kept = mFilled - done;
    const unsigned frames = std::min(inBlock.mInputFrames - inStart, mWindow.GetBufferSize() - kept);
    for (unsigned channel = 0; channel < mWindow.GetNumChannels(); ++channel) {
        float* window = mWindow[channel];
        std::shift_left(window, window + mFilled, done);
        if (channel < inBlock.mNumChannels)
            SampleLoops::Copy(inBlock.mInput[channel] + inStart, window + kept, frames);
        else
            SampleLoops::Clear(window + kept, frames);
    }
    mFilled = static_cast<int>(kept + frames);
    return frames;
}

unsigned SincFilter::Read(float* const* outChannels, unsigned inNumChannels, unsigned inStart, unsigned inEnd)
{
    const Cursor start = mCursor;
    unsigned frames = 0;
    Resampling::ForEachChannelPair(inNumChannels, [&](unsigned inFirst, auto inCount) {
        mCursor = start;
        frames = mTable.IsStepFractional()
            ? ReadChannels<inCount, true>(mCursor, outChannels, inFirst, inStart, inEnd)
            : ReadChannels<inCount, false>(mCursor, outChannels, inFirst, inStart, inEnd);
    });
    return frames;
}

template <unsigned kChannels, bool kBlendsRows>
unsigned SincFilter::ReadChannels(Cursor& ioCursor, float* const* outChannels, unsigned inFirstChannel,
    unsigned inStart, unsigned inEnd) const
{
    const float* const window[] = {mWindow[inFirstChannel], mWindow[inFirstChannel + kChannels - 1]};
    float* const output[] = {outChannels[inFirstChannel], outChannels[inFirstChannel + kChannels - 1]};
    const std::size_t rowSize = mTable.GetRowSize();
    const auto phasesPerFrame = static_cast<float>(mTable.GetPhasesPerFrame());
    const float step = mTable.GetStep();
    const int ready = mFilled - mLag;

    auto [firstTap, phase] = ioCursor;
    unsigned frame = inStart;
    for (; frame < inEnd && firstTap < ready; ++frame) {
        const int rowIndex = static_cast<int>(phase);
        const float* row = mTable.GetRow(rowIndex);
        const float f = phase - static_cast<float>(rowIndex);
        const FourFloats next{f, f, f, f};
        const FourFloats own{1 - f, 1 - f, 1 - f, 1 - f};
        FourFloats left{}, right{};
        for (std::size_t tap = 0; tap < rowSize; tap += 4) {
            FourFloats weights = LoadFour(row + tap);
            if constexpr (kBlendsRows)
                weights = weights * own + LoadFour(row + rowSize + tap) * next;
            left = left + weights * LoadFour(window[0] + firstTap + tap);
            right = right + weights * LoadFour(window[1] + firstTap + tap);
        }
        output[0][frame] = SumOf(left);
        if constexpr (kChannels == 2)
            output[1][frame] = SumOf(right);

        for (phase += step; phase >= phasesPerFrame; phase -= phasesPerFrame)
            ++firstTap;
    }
    ioCursor = {firstTap, phase};
    return frame - inStart;
}

} // namespace Cx
