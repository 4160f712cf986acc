#pragma once

#include "AudioResampler/InputHistory.h"
#include "SampleBuffers/SampleLoops.h"

#include <Brel/Implements.h>
#include <Cantrix/IAudioResampler.h>

#include <cmath>

namespace Cx {

/// A resampler that draws a curve through a few neighbouring frames, the taps. `Self` supplies the curve:
///
///     static float Interpolate(const float* inTaps, double inFraction);
///
/// is its value `inFraction` of the way between the middle two of `kTaps` frames. A host that gives more
/// input than was asked for can leave the position behind the history; `Self::kFallbackFrame` is then used in
/// place of the position's whole part.
template <class Self, int kTaps>
class InterpolatingResampler : public Brel::Implements<Self, IAudioResampler> {
public:
    void Init(const FrameRate& inInputRate, const FrameRate& inOutputRate, unsigned inNumChannels, bool) final
    {
        const unsigned channels = Resampling::CheckChannelCount(inNumChannels);
        SetRates(inInputRate, inOutputRate);
        mHistory.Init(channels);
        Reset();
    }

    void Reset() final
    {
        mPosition = 0.0;
        mHistory.Clear();
    }

    bool CanChangeRates() const final { return true; }

    void SetRates(const FrameRate& inInputRate, const FrameRate& inOutputRate) final
    {
        mInputRate = inInputRate;
        mOutputRate = inOutputRate;
        // Multiples of a float are exact in a double, so positions do not depend on where blocks end.
        mRatio = static_cast<float>(Resampling::GetRatio(inInputRate, inOutputRate));
    }

    FrameRate GetInputRate() const final { return mInputRate; }
    FrameRate GetOutputRate() const final { return mOutputRate; }

    unsigned GetOutputBufferSize(unsigned inInputFrames) const final
    {
        const double distance = inInputFrames - mPosition - kTapsAhead;
        if (distance <= 0.0 || !IsRatioUsable())
            return 0;
        const double steps = std::floor(distance / mRatio);
        return Resampling::ToFrameCount(distance > steps * mRatio ? steps + 1 : steps);
    }

    unsigned GetInputBufferSize(unsigned inOutputFrames) final
    {
        if (inOutputFrames == 0 || !IsRatioUsable())
            return 0;
        return Resampling::ToFrameCount((inOutputFrames - 1) * mRatio + mPosition + (kTapsAhead + 1));
    }

protected:
    /// All of `Process` but the silence flags. Returns the number of channels written.
    unsigned Resample(
        const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
    {
        const Resampling::Block block(
            mHistory.GetNumChannels(), inInput, outOutput, inInputFrames, inOutputFrames);
        if (IsRatioUsable()) {
            Resampling::ForEachChannelPair(block.mNumChannels,
                [&](unsigned inFirst, auto inCount) { ResampleChannels<inCount>(block, inFirst); });
            mPosition = mPosition + inOutputFrames * mRatio - inInputFrames;
            mHistory.Append(block);
        } else {
            for (unsigned channel = 0; channel < block.mNumChannels; ++channel)
                SampleLoops::Clear(block.mOutput[channel], block.mOutputFrames);
        }
        return block.mNumChannels;
    }

private:
    /// Either side of the frame at or before the position.
    static constexpr int kTapsAhead = kTaps / 2;
    static constexpr int kTapsBehind = kTapsAhead - 1;

    bool IsRatioUsable() const { return mRatio >= 0.0 && std::isfinite(mRatio); }

    template <unsigned kChannels>
    void ResampleChannels(const Resampling::Block& inBlock, unsigned inFirstChannel) const
    {
        const float* const* input = inBlock.mInput + inFirstChannel;
        float* const* output = inBlock.mOutput + inFirstChannel;
        const std::size_t frames = inBlock.mOutputFrames;
        const double end = static_cast<double>(inBlock.mInputFrames) - kTapsAhead;
        const double ratio = mRatio;
        double position = mPosition;
        std::size_t frame = 0;

        const auto resampleEdgeBefore = [&](double inLimit) {
            for (; frame < frames && position < inLimit; ++frame, position += ratio) {
                for (unsigned channel = 0; channel < kChannels; ++channel)
                    output[channel][frame] = InterpolateAtEdge(inBlock, inFirstChannel + channel, position);
            }
        };

        resampleEdgeBefore(kTapsBehind);
        for (; frame < frames && position < end; ++frame, position += ratio) {
            const auto whole = static_cast<std::int64_t>(position);
            const double fraction = position - static_cast<double>(whole);
            output[0][frame] = Self::Interpolate(input[0] + whole - kTapsBehind, fraction);
            if constexpr (kChannels == 2)
                output[1][frame] = Self::Interpolate(input[1] + whole - kTapsBehind, fraction);
        }
        resampleEdgeBefore(HUGE_VAL);
    }

    /// The slow way, for a position whose taps are not all in the block's input.
    float InterpolateAtEdge(const Resampling::Block& inBlock, unsigned inChannel, double inPosition) const
    {
        const double whole = std::floor(inPosition);
        if (whole - kTapsBehind >= inBlock.mInputFrames)
            return 0.0f;
        const auto frame
            = whole - kTapsBehind < -kTaps ? Self::kFallbackFrame : static_cast<std::int64_t>(whole);
        const auto taps = mHistory.template Gather<kTaps>(inBlock, inChannel, frame - kTapsBehind);
        return Self::Interpolate(taps.data(), inPosition - whole);
    }

    FrameRate mInputRate;
    FrameRate mOutputRate;
    double mRatio = 0.0;
    double mPosition = 0.0; ///< of the next output, in frames from the start of the next input
    InputHistory<kTaps> mHistory;
};

} // namespace Cx
