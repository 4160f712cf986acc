/*
 * Weakens the side that a balance points away from and passes the other side through.
 * `ApplyChannelPairBalance` first brings the caller's law up to date, and the law then decides
 * between a plain copy and `BalancePairs`.
 */
#include "AudioRender/Panner/BalanceLaw.h"

#include "SampleBuffers/SampleLoops.h"

namespace Cx {

namespace {

constexpr unsigned kMaxBalancePairs = kMaxAudioBufferChannels / 2;

void BalancePairs(const AudioBuffer& inBuffer, const BalanceLaw& inLaw, const AudioBuffer::Flags& inChannels,
    AudioBuffer& outBuffer)
{
    const unsigned frames = inBuffer.GetBufferSize();
    const unsigned count
        = std::min({inBuffer.GetNumChannels(), outBuffer.GetNumChannels(), 2 * kMaxBalancePairs});
    for (unsigned channel = 0; channel < count; ++channel) {
        if (!inChannels.Test(channel))
            continue;
        // Even channels are left and odd ones right, so the parity of the index tells the side.
        if (channel % 2 == inLaw.GetFarSide())
            SampleLoops::Scale(inBuffer[channel], inLaw.GetFarGain(), outBuffer[channel], frames);
        else
            SampleLoops::Copy(inBuffer[channel], outBuffer[channel], frames);
    }
}

} // namespace

void BalanceLaw::Compute(float inBalance)
{
    mCachedBalance = inBalance;
    mUnity = inBalance == kPanCentre;
    mScaleRight = inBalance < kPanCentre;
    // Both forms reach sin(pi/2) at the centre. A balance of 0.25 scales the right by sin(pi/4),
    // about 0.707, and 0.75 does the same to the left.
    mFarGain = std::sin(static_cast<float>((mScaleRight ? inBalance : 1.0 - inBalance) * kHalfTurn));
}

void ApplyChannelPairBalance(const AudioBuffer& inBuffer, float inBalance, AudioBuffer& outBuffer,
    BalanceLaw& ioLaw, const AudioBuffer::Flags& inChannels)
{
    if (inBuffer.IsZero())
        return outBuffer.Zero();

    ioLaw.Set(inBalance);
    if (ioLaw.IsUnity())
        outBuffer.CopyCertainChannelsFrom(inBuffer, inBuffer.GetBufferSize(), inChannels);
    else
        BalancePairs(inBuffer, ioLaw, inChannels, outBuffer);
    outBuffer.SetChannelsNoLongerZero(inChannels);
}

} // namespace Cx
