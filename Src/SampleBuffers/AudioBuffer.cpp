/*
 * Keeps all channels of float samples in one block, with a flag for each channel that says its
 * samples are all zeros. Copying, mixing and clearing ask the flags to skip work on silent
 * channels, so whoever writes sound must clear the flag, or the sound is later taken for silence.
 * `Init` lays out the block but keeps the flags; `CopySamples` and `ZeroChannel` change samples
 * and flag together.
 */
#include <Cantrix/AudioBuffer.h>

#include "SampleBuffers/SampleLoops.h"

#include <kelocore/Contract.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Cx {
namespace {

/// Spare floats after each channel.
constexpr std::size_t kAudioBufferChannelPadding = 4;

/// The floats that one entry of the pointer table takes.
constexpr std::size_t kFloatsPerPointer = 2;
// The pointer table lies at the head of a block of floats, and `Init` sets two floats aside for
// each entry. Larger pointers would run into the samples.
static_assert(sizeof(float*) <= kFloatsPerPointer * sizeof(float));

float* AlignUp(float* inSamples, std::size_t inFloats)
{
    // Counts the address in floats. For an alignment of 4, address 20 is float 5, the excess is 1,
    // and 3 more floats lead to address 32.
    const std::size_t excess = reinterpret_cast<std::uintptr_t>(inSamples) / sizeof(float) % inFloats;
    return excess == 0 ? inSamples : inSamples + (inFloats - excess);
}

bool Sounds(const AudioBuffer& inBuffer, unsigned inChannel)
{
    // A channel that the buffer does not have counts as silent, so the copying loops clear its
    // counterpart.
    return inChannel < inBuffer.GetNumChannels() && !inBuffer.IsChannelZero(inChannel);
}

void CopySamples(const float* inSamples, AudioBuffer& outBuffer, unsigned inChannel, unsigned inFrames)
{
    SampleLoops::Copy(inSamples, outBuffer[inChannel], inFrames);
    outBuffer.SetChannelNoLongerZero(inChannel);
}

} // namespace

// `mAlignment` counts floats and the constructor takes bytes, so 4 becomes 16. A value of 0 or -1
// gives way to the default.
AudioBuffer::AudioBuffer(const AudioBuffer& inOther)
    : AudioBuffer(inOther.mAlignment > 0 ? inOther.mAlignment * int{sizeof(float)} : kDefaultAlignment)
{
    Init(inOther.mNumChannels, inOther.mUseSize);
    for (unsigned channel = 0; channel < mNumChannels; ++channel)
        SampleLoops::Copy(inOther[channel], mBuffers[channel], mUseSize);
    for (unsigned channel = 0; channel < kMaxAudioBufferChannels; ++channel) {
        if (inOther.IsChannelZero(channel))
            mZeroFlags.Set(channel);
    }
}

bool AudioBuffer::IsZero() const
{
    return mZeroFlags.Contains(Flags::Lowest(mNumChannels));
}

bool AudioBuffer::IsChannelZero(unsigned inChannel) const
{
    return mZeroFlags.Test(inChannel);
}

void AudioBuffer::SetChannelZero(unsigned inChannel)
{
    mZeroFlags.Set(inChannel);
}

void AudioBuffer::SetChannelsZero(const Flags& inChannels)
{
    mZeroFlags.Set(inChannels);
}

void AudioBuffer::NoLongerZero()
{
    mZeroFlags.Clear(Flags::Lowest(mNumChannels));
}

void AudioBuffer::SetChannelNoLongerZero(unsigned inChannel)
{
    mZeroFlags.Clear(inChannel);
}

void AudioBuffer::SetChannelsNoLongerZero(const Flags& inChannels)
{
    mZeroFlags.Clear(inChannels);
}

unsigned AudioBuffer::CheckChannelCount(unsigned inNumChannels)
{
    // The mask has a bit for each channel: a 33rd would share the first one's.
    return KELO_EXPECTS(inNumChannels <= kMaxAudioBufferChannels) ? inNumChannels : kMaxAudioBufferChannels;
}

// One block holds it all:  [ pointers ][ channel 0 | padding ][ channel 1 | padding ] ...
void AudioBuffer::Init(unsigned inNumChannels, unsigned inFrames)
{
    // Should the allocation throw, the buffer is left empty.
    mBuffers = nullptr;
    mNumChannels = mUseSize = mAllocatedSize = 0;
    inNumChannels = CheckChannelCount(inNumChannels);

    // In floats. An alignment of 0 or -1 becomes 1, so `AlignUp` never divides by zero.
    const auto alignment = static_cast<std::size_t>(std::max(mAlignment, 1));
    // Aligning uses up at most alignment - 1 floats, so a channel and its padding stay inside
    // their own stride. For 2 channels of 480 frames at alignment 4, the stride is 488 floats and
    // the block takes (488 + 2) * 2 * 4 = 3920 bytes.
    const std::size_t stride = inFrames + kAudioBufferChannelPadding + alignment;
    void* block = mMemory.Allocate((stride + kFloatsPerPointer) * inNumChannels * sizeof(float));
    float* samples = static_cast<float*>(block) + kFloatsPerPointer * inNumChannels;

    mBuffers = static_cast<float**>(block);
    for (unsigned channel = 0; channel < inNumChannels; ++channel)
        mBuffers[channel] = AlignUp(samples + stride * channel, alignment);
    mNumChannels = inNumChannels;
    mUseSize = mAllocatedSize = inFrames;
    mSIMDAligned = IsFourWide(mAlignment);
    // The flags are older than this block, so flagged channels need their zeros written now. The
    // other channels' samples are not set here.
    ClearFlaggedChannelsFrom(0);
}

void AudioBuffer::Extend(unsigned inFrames)
{
    const unsigned oldUseSize = mUseSize;
    if (oldUseSize != 0 && inFrames > mAllocatedSize && !mIsView) {
        // `Init` lays out the block anew, so the samples are set aside first. Copying back
        // concerns the sounding channels; `Init` has already cleared the flagged ones over their
        // new length.
        const AudioBuffer old(*this);
        Init(mNumChannels, inFrames);
        CopyFrom(old);
    } else {
        mUseSize = std::min(inFrames, mAllocatedSize);
        ClearFlaggedChannelsFrom(oldUseSize);
    }
}

void AudioBuffer::ClearFlaggedChannelsFrom(unsigned inFrame)
{
    for (unsigned channel = 0; channel < mNumChannels; ++channel) {
        if (IsChannelZero(channel))
            SampleLoops::Clear(mBuffers[channel] + inFrame, mUseSize - inFrame);
    }
}

void AudioBuffer::Zero()
{
    if (!IsZero()) {
        for (unsigned channel = 0; channel < mNumChannels; ++channel)
            ZeroChannel(channel, mUseSize);
    }
    // Channels that do not exist yet are flagged too. Should a later `Init` add them, it finds the
    // flags and clears their samples.
    mZeroFlags = Flags::Lowest(kMaxAudioBufferChannels);
}

void AudioBuffer::ZeroChannel(unsigned inChannel, std::uint64_t inFrames)
{
    if (!Sounds(*this, inChannel))
        return;
    SampleLoops::Clear(mBuffers[inChannel], std::min<std::uint64_t>(inFrames, mUseSize));
    // Clearing 100 of 480 frames says nothing about the other 380, so the flag is set only when
    // one call covers the whole length.
    if (inFrames >= mUseSize)
        SetChannelZero(inChannel);
}

void AudioBuffer::CopyFrom(const AudioBuffer& inSource)
{
    // A silent source silences this whole buffer, even past the source's end. Otherwise the frames
    // beyond a shorter source keep what they held.
    if (inSource.IsZero())
        Zero();
    else
        CopyFrom(inSource, inSource.mUseSize);
}

AudioBuffer& AudioBuffer::operator=(const AudioBuffer& inSource)
{
    CopyFrom(inSource);
    return *this;
}

void AudioBuffer::CopyFrom(const AudioBuffer& inSource, unsigned inFrames)
{
    CopyFrom(inSource, 0, std::min(inFrames, mUseSize));
}

void AudioBuffer::CopyFrom(const AudioBuffer& inSource, unsigned, unsigned inFrames)
{
    for (unsigned channel = 0; channel < mNumChannels; ++channel) {
        if (Sounds(inSource, channel))
            CopySamples(inSource[channel], *this, channel, inFrames);
        else
            ZeroChannel(channel, inFrames);
    }
}

void AudioBuffer::CopyCertainChannelsFrom(
    const AudioBuffer& inSource, unsigned inFrames, const Flags& inChannels)
{
    for (unsigned channel = 0; channel < mNumChannels; ++channel) {
        // The source's flags are not asked, so a silent channel is copied too and counts as
        // sounding afterwards. The caller must keep `inFrames` within both buffers.
        if (channel < inSource.mNumChannels && inChannels.Test(channel))
            CopySamples(inSource[channel], *this, channel, inFrames);
        else
            ZeroChannel(channel, inFrames);
    }
}

void AudioBuffer::CopyFromScale(const AudioBuffer& inSource, float inGain)
{
    if (inGain == 1.0f)
        return CopyFrom(inSource);
    if (inGain == 0.0f)
        return Zero();

    for (unsigned channel = 0; channel < mNumChannels; ++channel) {
        if (Sounds(inSource, channel)) {
            SampleLoops::Scale(inSource[channel], inGain, mBuffers[channel], mUseSize);
            SetChannelNoLongerZero(channel);
        } else {
            ZeroChannel(channel, mUseSize);
        }
    }
}

void AudioBuffer::CopyChannel(const AudioBuffer& inSource, unsigned inFrom, unsigned inTo)
{
    if (inTo < mNumChannels && Sounds(inSource, inFrom))
        CopySamples(inSource[inFrom], *this, inTo, mUseSize);
    else
        ZeroChannel(inTo, mUseSize);
}

void AudioBuffer::CopyChannel(unsigned inFrom, unsigned inTo)
{
    CopyChannel(*this, inFrom, inTo);
}

void AudioBuffer::Mix(const AudioBuffer& inSource)
{
    const unsigned channels = std::min(mNumChannels, inSource.mNumChannels);
    for (unsigned channel = 0; channel < channels; ++channel) {
        if (inSource.IsChannelZero(channel))
            continue;
        // Adding to zeros gives the source's own samples, so a copy will do, and it clears the
        // flag as well.
        if (IsChannelZero(channel))
            CopySamples(inSource[channel], *this, channel, mUseSize);
        else
            SampleLoops::Add(inSource[channel], mBuffers[channel], mUseSize);
    }
}

AudioBuffer& AudioBuffer::operator+=(const AudioBuffer& inSource)
{
    Mix(inSource);
    return *this;
}

AudioBuffer& AudioBuffer::operator*=(float inGain)
{
    if (IsZero())
        return *this;

    // Flagged channels are scaled too, unless the gain would turn their zeros into NaN.
    const bool keepsZeros = std::isfinite(inGain);
    for (unsigned channel = 0; channel < mNumChannels; ++channel) {
        if (keepsZeros || !IsChannelZero(channel))
            SampleLoops::Scale(mBuffers[channel], inGain, mBuffers[channel], mUseSize);
    }
    return *this;
}

void AudioBuffer::Reverse()
{
    if (IsZero())
        return;
    for (unsigned channel = 0; channel < mNumChannels; ++channel)
        std::reverse(mBuffers[channel], mBuffers[channel] + mUseSize);
}

} // namespace Cx
