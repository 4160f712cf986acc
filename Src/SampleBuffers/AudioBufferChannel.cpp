/*
 * Presents one channel of a parent buffer as a buffer of its own, without copying samples. The
 * pointer table is the member `mChannel`, and `mBuffers` points at it. The zero flag stays in the
 * parent, so the view and the parent agree on it. The view keeps plain pointers: the parent must
 * outlive it, and needs a new `Assign` after its block is laid out afresh.
 */
#include <Cantrix/AudioBufferChannel.h>

namespace Cx {

AudioBufferChannel::AudioBufferChannel()
    : AudioBuffer(AsView{.mAlignment = 32})
{
    mBuffers = &mChannel;
    mNumChannels = 1;
}

AudioBufferChannel::AudioBufferChannel(AudioBuffer& ioParent, unsigned inChannel)
    : AudioBufferChannel()
{
    Assign(ioParent, inChannel);
}

// The copy views the same samples, but its `mBuffers` must point at its own `mChannel`, not into
// the other object.
AudioBufferChannel::AudioBufferChannel(const AudioBufferChannel& inOther)
    : AudioBufferChannel()
{
    TakeShapeOf(inOther);
    mParent = inOther.mParent;
    mChannel = inOther.mChannel;
    mIndex = inOther.mIndex;
}

// Copies samples into the viewed channel; `Assign` is what moves the view elsewhere.
AudioBufferChannel& AudioBufferChannel::operator=(const AudioBufferChannel& inSource)
{
    CopyFrom(inSource);
    return *this;
}

void AudioBufferChannel::Assign(AudioBuffer& ioParent, unsigned inChannel)
{
    if (inChannel >= ioParent.GetNumChannels()) {
        mParent = nullptr;
        mChannel = nullptr;
        mBuffers = nullptr;
        mIndex = mNumChannels = mUseSize = mAllocatedSize = 0;
        // A view assigned to itself stays as it was, else it would become its own parent and ask
        // itself for its flags.
        mSIMDAligned = false;
    } else if (&ioParent != this) {
        TakeShapeOf(ioParent);
        mParent = &ioParent;
        mChannel = ioParent[inChannel];
        mIndex = inChannel;
    }
}

void AudioBufferChannel::TakeShapeOf(const AudioBuffer& inBuffer)
{
    mBuffers = &mChannel;
    mNumChannels = 1;
    mUseSize = inBuffer.GetBufferSize();
    mAllocatedSize = inBuffer.GetAllocatedSize();
    mAlignment = inBuffer.GetAlignment();
    mSIMDAligned = inBuffer.IsSIMDAligned();
}

bool AudioBufferChannel::IsZero() const
{
    // A view without a parent counts as silent.
    return !mParent || mParent->IsChannelZero(mIndex);
}

bool AudioBufferChannel::IsChannelZero(unsigned) const
{
    return IsZero();
}

void AudioBufferChannel::SetChannelZero(unsigned)
{
    // A view that was made shorter cannot answer for the rest of the parent's frames.
    if (mParent && mUseSize >= mParent->GetBufferSize())
        mParent->SetChannelZero(mIndex);
}

void AudioBufferChannel::SetChannelsZero(const Flags& inChannels)
{
    if (inChannels.Test(0))
        SetChannelZero(0);
}

void AudioBufferChannel::NoLongerZero()
{
    // Needs no test of the length, unlike setting the flag: sound in a part of the channel is
    // enough to clear it.
    if (mParent)
        mParent->SetChannelNoLongerZero(mIndex);
}

void AudioBufferChannel::SetChannelNoLongerZero(unsigned)
{
    NoLongerZero();
}

void AudioBufferChannel::SetChannelsNoLongerZero(const Flags& inChannels)
{
    if (inChannels.Test(0))
        NoLongerZero();
}

} // namespace Cx
