/*
 * Input collects in a sliding window, and each output is the sum of a stretch of that window
 * weighted by a row of the table. The cursor links the two sides: `Read` moves it past the outputs
 * it makes, and `Write` drops the frames before it and sets its first tap back to 0. A caller
 * alternates the two, because unread outputs hold on to the room that new input needs.
 */
#include "AudioResampler/SincFilter.h"

#include "AudioResampler/FourFloats.h"
#include "SampleBuffers/SampleLoops.h"

#include <array>
#include <bit>
#include <utility>

namespace Cx {
namespace {

/// Enough free frames in the window that sliding it costs next to nothing.
constexpr int kLeastRoom = 1024;

/// The phase is a float. Its rounding gains or loses less than one output in this many.
constexpr std::int64_t kOutputsPerSlip = 1 << 19;

/// The weights for one output: its row of the table, blended with the next if the phase lies between them.
template <bool kBlendsRows>
class Weights {
public:
    // The whole part of the phase picks the row and the rest is the blend: phase 110.25 takes
    // three quarters of row 110 and a quarter of row 111.
    Weights(const SincTable& inTable, float inPhase)
        : mRow(inTable.GetRow(static_cast<int>(inPhase)))
        , mSize(inTable.GetRowSize())
        , mFraction(inPhase - static_cast<float>(static_cast<int>(inPhase)))
    {
    }

    /// The weighted sum of each channel's taps. It runs from both ends inwards: the large terms come last, so
    /// a float keeps its precision over a filter of any length.
    template <std::size_t kChannels>
    std::array<float, kChannels> Apply(const std::array<const float*, kChannels>& inTaps) const
    {
        Sums<kChannels> rising{};
        Sums<kChannels> falling{};
        std::size_t low = 0;
        // The row size is a multiple of four. A row of 12 takes groups 0 and 8 in the loop and
        // leaves group 4, where the ends meet, to be added once below; a row of 8 leaves none.
        std::size_t high = mSize - 4;
        for (; low < high; low += 4, high -= 4) {
            AddFourTaps(inTaps, low, rising);
            AddFourTaps(inTaps, high, falling);
        }
        if (low == high)
            AddFourTaps(inTaps, low, rising);

        std::array<float, kChannels> samples;
        for (std::size_t channel = 0; channel < kChannels; ++channel)
            samples[channel] = SumOf(rising[channel] + falling[channel]);
        return samples;
    }

private:
    template <std::size_t kChannels>
    using Sums = std::array<FourFloats, kChannels>;

    template <std::size_t kChannels>
    void AddFourTaps(
        const std::array<const float*, kChannels>& inTaps, std::size_t inFirst, Sums<kChannels>& ioSums) const
    {
        FourFloats weights = LoadFour(mRow + inFirst);
        if constexpr (kBlendsRows) {
            // The table has one row more than a frame has phases, so the last phase also has a
            // next row.
            const FourFloats next = LoadFour(mRow + mSize + inFirst);
            weights = weights * FourOf(1.0f - mFraction) + next * FourOf(mFraction);
        }
        for (std::size_t channel = 0; channel < kChannels; ++channel)
            ioSums[channel] = ioSums[channel] + weights * LoadFour(inTaps[channel] + inFirst);
    }

    const float* mRow;
    std::size_t mSize;
    float mFraction;
};

} // namespace

// The members build on each other in the order of their declaration. With 4 taps behind, the half
// block is bit_ceil(65) = 128, the lag 131, and 3 frames of silence count as filled.
SincFilter::SincFilter(double inRatio, unsigned inNumChannels, bool inHighQuality)
    : mTable(inRatio, inHighQuality)
    , mHalfBlock(static_cast<int>(std::bit_ceil(16u * mTable.GetTapsBehind() + 1)))
    , mLag(mHalfBlock + mTable.GetTapsBehind() - 1)
    , mFilled(mTable.GetTapsBehind() - 1) // one short, because the first output is at input frame 1
{
    // Once all ready outputs are read, at most the lag is kept, so at least this much room is free
    // for the next `Write`.
    mWindow.Init(inNumChannels, mLag + std::max(mHalfBlock, kLeastRoom));
    // The first outputs reach back into frames that `Write` never fills, so these must be silent.
    mWindow.Zero();
    mWindow.NoLongerZero();
}

SincFilter::Yield SincFilter::GetYield(std::int64_t inInputFrames) const
{
    const auto phases = static_cast<double>(inInputFrames * mTable.GetPhasesPerFrame());
    const auto outputs = static_cast<std::int64_t>(phases / mTable.GetStep());
    // A whole step makes no rounding error. The one added to the upper bound below is for where
    // the phase stands: 128 frames of 120 phases at step 240 give 64 outputs or 65.
    const std::int64_t doubt = mTable.IsStepFractional() ? 1 + outputs / kOutputsPerSlip : 0;
    return {outputs - doubt, outputs + doubt + 1};
}

unsigned SincFilter::Write(const Resampling::Block& inBlock, unsigned inStart)
{
    // `Read` can leave the first tap a little past the ready part, but the lag is far longer than
    // one step, so `done` stays within the filled frames.
    const int done = std::exchange(mCursor.mFirstTap, 0);
    const unsigned kept = mFilled - done;
    const unsigned frames = std::min(inBlock.mInputFrames - inStart, mWindow.GetBufferSize() - kept);
    for (unsigned channel = 0; channel < mWindow.GetNumChannels(); ++channel) {
        float* window = mWindow[channel];
        std::shift_left(window, window + mFilled, done);
        // Channels that the block lacks get silence, so that all channels stay filled to the same
        // frame.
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
    // Each pair of channels reads the same stretch of time, so each begins at the same cursor. All
    // end at the same place too, and the last result stands. With no channels the cursor stays put
    // and the count is 0.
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
    const auto phasesPerFrame = static_cast<float>(mTable.GetPhasesPerFrame());
    const float step = mTable.GetStep();
    // Negative until the lag has filled, in which case no output is made. At a lag of 131 and 3
    // frames of silence, N frames of input make first taps below N - 128 ready.
    const int ready = mFilled - mLag;

    auto [firstTap, phase] = ioCursor;
    unsigned frame = inStart;
    for (; frame < inEnd && firstTap < ready; ++frame) {
        std::array<const float*, kChannels> taps;
        for (unsigned channel = 0; channel < kChannels; ++channel)
            taps[channel] = mWindow[inFirstChannel + channel] + firstTap;
        const auto samples = Weights<kBlendsRows>(mTable, phase).Apply(taps);
        for (unsigned channel = 0; channel < kChannels; ++channel)
            outChannels[inFirstChannel + channel][frame] = samples[channel];

        // A step can span several frames when the rate is lowered: at 120 phases, a step of 240
        // moves the first tap by two. Keeping the phase below one frame also keeps the row inside
        // the table.
        for (phase += step; phase >= phasesPerFrame; phase -= phasesPerFrame)
            ++firstTap;
    }
    ioCursor = {firstTap, phase};
    return frame - inStart;
}

} // namespace Cx
