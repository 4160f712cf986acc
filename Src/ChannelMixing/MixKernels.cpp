/*
 * Mixes a buffer of one channel layout into a buffer of another, with one function for each pair
 * of layouts and choice of 5.1 channels. The mixes from mono, stereo and 5.1 give `Mix` a formula
 * for a single output sample; `Mix` checks the buffers, picks the weights and runs the formula
 * over the output channels and frames. The remaining functions copy. All share one signature,
 * because the selectors hand them out as function pointers.
 */
#include "ChannelMixing/MixKernels.h"

#include "ChannelMixing/ChannelLayouts.h"

#include <kelocore/Contract.h>

namespace Cx::AudioChannelMix {

namespace {

struct Weights {
    float mThird; ///< towards mono
    float mRear;  ///< and LFE, towards stereo
    float mTwoThirds;
};

// The two sets differ slightly, and the mixes that hosts have made depend on which one applies.
constexpr Weights kAlignedWeights{1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f};
constexpr Weights kUnalignedWeights{0.333333f, 0.33f, 0.666666f};
// Half of a third: towards mono, a surround or LFE channel counts half as much as a front one.
// Unlike the weights above, it does not depend on alignment.
constexpr float kSixth = 1.0f / 6.0f;

/// One frame of the input, as one channel of the output sees it.
struct Frame {
    // Nothing is checked here; `Mix` has made sure that the channels a formula reads exist.
    float operator[](unsigned inChannel) const { return mChannels[inChannel][mIndex]; }

    float FrontOfMono() const
    {
        return (*this)[kChannel_Left] + (*this)[kChannel_Right] + (*this)[kChannel_Centre];
    }
    float RearOfMono() const { return (*this)[kChannel_LeftSurround] + (*this)[kChannel_RightSurround]; }
    // The centre goes to both sides. With 0.4 on the side and 0.2 in the centre this gives 0.3 +
    // 0.1 = 0.4. The two weights add up to 1.25, so the formulas that use this scale the result
    // down again.
    float FrontOfSide() const { return (*this)[mSide] * 0.75f + (*this)[kChannel_Centre] * 0.5f; }
    // Relies on the right surround following the left one: side 1 reads channel 4 + 1 = 5.
    float RearOfSide() const { return (*this)[kChannel_LeftSurround + mSide]; }
    float Lfe() const { return (*this)[kChannel_Lfe]; }

    const float* const* mChannels;
    unsigned mSide;
    std::size_t mIndex;
};

constexpr unsigned kToMono = 1;
constexpr unsigned kToStereo = 2;

/// Runs a formula that reads no channel beyond `inLastInput`, for each of the first `inNumOutputs`.
template <class Formula>
void Mix(const AudioBuffer& inBuffer, unsigned inLastInput, AudioBuffer& outBuffer, unsigned inNumOutputs,
    Formula inFormula)
{
    const std::size_t frames = inBuffer.GetBufferSize();
    // The input needs one channel more than the last index read, so a formula that reads channel 5
    // needs six. The output may have more channels or frames than are written, but not fewer. If a
    // check fails, the output is silence rather than a partial mix.
    if (!KELO_EXPECTS(inBuffer.GetNumChannels() > inLastInput && outBuffer.GetNumChannels() >= inNumOutputs)
        || !KELO_EXPECTS(outBuffer.GetBufferSize() >= frames))
        return outBuffer.Zero();

    // One unaligned buffer is enough to select the second set. Three front channels at 1 then come
    // to 0.999999 in mono instead of 1.
    const Weights weights
        = inBuffer.IsSIMDAligned() && outBuffer.IsSIMDAligned() ? kAlignedWeights : kUnalignedWeights;
    // `side` is both the output channel written and the input side that the formula reads. A mix
    // to mono runs for side 0 only.
    for (unsigned side = 0; side < inNumOutputs; ++side) {
        float* samples = outBuffer[side];
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = inFormula(Frame{inBuffer.GetFloatBuffers(), side, i}, weights);
    }
    // The samples were written through a plain pointer, so the buffer has to be told that it holds
    // sound; `ChannelRoutes::Mix`, for one, skips channels that are marked as zero.
    outBuffer.NoLongerZero();
}

} // namespace

void ACMMonoToStereoDefault(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, 0, outBuffer, kToStereo, [](Frame inFrame, Weights) { return inFrame[0]; });
}

void ACMStereoToMonoDefault(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_Right, outBuffer, kToMono,
        [](Frame inFrame, Weights) { return (inFrame[kChannel_Left] + inFrame[kChannel_Right]) * 0.5f; });
}

void ACM51FrontToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_Centre, outBuffer, kToMono,
        [](Frame inFrame, Weights inWeights) { return inFrame.FrontOfMono() * inWeights.mThird; });
}

void ACM51FrontToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_Centre, outBuffer, kToStereo,
        [](Frame inFrame, Weights) { return inFrame.FrontOfSide() * 0.8f; });
}

void ACM51FrontLFEToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_Lfe, outBuffer, kToMono, [](Frame inFrame, Weights inWeights) {
        // The weights add up to 3/3 + 1/6 = 7/6, and 0.85714 is about 6/7, so all four channels at
        // 1 give about 1.
        return (inFrame.FrontOfMono() * inWeights.mThird + inFrame.Lfe() * kSixth) * 0.85714f;
    });
}

void ACM51FrontLFEToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_Lfe, outBuffer, kToStereo, [](Frame inFrame, Weights inWeights) {
        // The weights add up to 0.75 + 0.5 + 1/3 = 19/12, and 0.63157 is about 12/19.
        return (inFrame.FrontOfSide() + inFrame.Lfe() * inWeights.mRear) * 0.63157f;
    });
}

void ACM51FrontRearToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_RightSurround, outBuffer, kToMono, [](Frame inFrame, Weights inWeights) {
        // The weights add up to 3/3 + 2/6 = 4/3, which 0.75 brings back to 1.
        return (inFrame.FrontOfMono() * inWeights.mThird + inFrame.RearOfMono() * kSixth) * 0.75f;
    });
}

void ACM51FrontRearToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_RightSurround, outBuffer, kToStereo, [](Frame inFrame, Weights inWeights) {
        return (inFrame.FrontOfSide() + inFrame.RearOfSide() * inWeights.mRear) * 0.63157f;
    });
}

void ACM51FrontRearLFEToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_RightSurround, outBuffer, kToMono, [](Frame inFrame, Weights inWeights) {
        // The weights add up to 3/3 + 3/6 = 3/2, which the two thirds bring back to 1.
        return ((inFrame.RearOfMono() + inFrame.Lfe()) * kSixth + inFrame.FrontOfMono() * inWeights.mThird)
            * inWeights.mTwoThirds;
    });
}

void ACM51FrontRearLFEToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    Mix(inBuffer, kChannel_RightSurround, outBuffer, kToStereo, [](Frame inFrame, Weights inWeights) {
        // The weights add up to 1.25 + 2/3 = 23/12, and 0.521739 is about 12/23.
        return (inFrame.FrontOfSide() + (inFrame.RearOfSide() + inFrame.Lfe()) * inWeights.mRear) * 0.521739f;
    });
}

void ACMSame(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    // Meant for equal layouts: the selectors give it out only when both sides have the same
    // channels or the same number of them.
    outBuffer = inBuffer;
}

void ACMCopyChannelsByIndex(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    outBuffer.CopyFrom(inBuffer);
    outBuffer.NoLongerZero();
}

void ACM16ChannelToMono(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    // The 32 channels are not weighted or summed. This and the next two functions make the same
    // copy that `GetMixOf32Channels` gives for a count without a function of its own.
    ACMCopyChannelsByIndex(inBuffer, outBuffer);
}

void ACM16ChannelToStereo(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    ACMCopyChannelsByIndex(inBuffer, outBuffer);
}

void ACM16ChannelTo51(const AudioBuffer& inBuffer, AudioBuffer& outBuffer)
{
    ACMCopyChannelsByIndex(inBuffer, outBuffer);
}

} // namespace Cx::AudioChannelMix
