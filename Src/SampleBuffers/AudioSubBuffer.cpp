/*
 * Presents a stretch of a parent's frames as a buffer, with its own channel pointers into the
 * parent's samples. `Assign` and `ShiftOffset` both set the shape through `Cover`. The zero flags
 * are the parent's: clearing always reaches an assigned parent, but setting does so only if the
 * view spans all its frames.
 */
#include <Cantrix/AudioSubBuffer.h>

#include <algorithm>

namespace Cx {

AudioSubBuffer& AudioSubBuffer::operator=(const AudioSubBuffer& inSource)
{
    CopyFrom(inSource);
    return *this;
}

void AudioSubBuffer::Assign(AudioBuffer& ioParent, unsigned inOffset)
{
    if (&ioParent == this)
        return ShiftOffset(inOffset);
    // A parent with too few channels is refused, and the view stays where it was.
    if (mNumChannels > ioParent.GetNumChannels())
        return;

    mParent = &ioParent;
    mStartsWithParent = inOffset == 0;
    Cover(ioParent, inOffset);
    mSIMDAligned = mSIMDAligned && mUseSize % 4 == 0;
}

void AudioSubBuffer::ShiftOffset(unsigned inFrames)
{
    if (!mParent)
        return;
    // Shifts only go forward, so a view that has left the parent's start needs a new `Assign` to
    // count as there again.
    mStartsWithParent = mStartsWithParent && inFrames == 0;
    Cover(*this, inFrames);
}

void AudioSubBuffer::Cover(const AudioBuffer& inBuffer, unsigned inOffset)
{
    // An offset beyond the end leaves an empty view there, so that its pointers are always valid ones.
    const unsigned offset = std::min(inOffset, inBuffer.GetAllocatedSize());
    for (unsigned channel = 0; channel < mNumChannels; ++channel)
        mBuffers[channel] = inBuffer[channel] + offset;
    // `ShiftOffset` passes the view itself as `inBuffer`, so this line changes what the getter
    // returns. That is why `offset` is fixed beforehand.
    mAllocatedSize = inBuffer.GetAllocatedSize() - offset;
    // With 480 frames in use, 512 allocated and an offset of 500, 12 stay allocated and none in
    // use.
    mUseSize = inBuffer.GetBufferSize() - std::min(offset, inBuffer.GetBufferSize());

    if (inBuffer.GetAlignment() < 1 || mNumChannels == 0)
        mAlignment = -1;
    else
        mAlignment = reinterpret_cast<std::uintptr_t>(mBuffers[0]) % kDefaultAlignment == 0 ? 4 : 1;
    mSIMDAligned = IsFourWide(mAlignment);
}

bool AudioSubBuffer::CoversParent() const
{
    return mStartsWithParent && mParent->GetBufferSize() == mUseSize;
}

bool AudioSubBuffer::IsZero() const
{
    // Without a parent the view counts as silent. Zeros within a parent that is not flagged are
    // not noticed.
    return !mParent || mParent->IsZero();
}

bool AudioSubBuffer::IsChannelZero(unsigned inChannel) const
{
    return !mParent || mParent->IsChannelZero(inChannel);
}

void AudioSubBuffer::SetChannelZero(unsigned inChannel)
{
    if (CoversParent())
        mParent->SetChannelZero(inChannel);
}

void AudioSubBuffer::SetChannelsZero(const Flags& inChannels)
{
    if (CoversParent())
        mParent->SetChannelsZero(inChannels);
}

void AudioSubBuffer::NoLongerZero()
{
    if (mParent)
        mParent->NoLongerZero();
}

void AudioSubBuffer::SetChannelNoLongerZero(unsigned inChannel)
{
    if (mParent)
        mParent->SetChannelNoLongerZero(inChannel);
}

void AudioSubBuffer::SetChannelsNoLongerZero(const Flags& inChannels)
{
    if (mParent)
        mParent->SetChannelsNoLongerZero(inChannels);
}

} // namespace Cx
