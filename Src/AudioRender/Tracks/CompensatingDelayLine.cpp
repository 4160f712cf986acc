/*
 * Delays a signal through a ring, either in place or into a separate output. Delay relies on
 * memory that exists only after SetDelay has been given a delay other than zero.
 */
#include "AudioRender/Tracks/CompensatingDelayLine.h"

namespace Cx {

CompensatingDelayLine CompensatingDelayLine::Clone() const
{
    CompensatingDelayLine clone(mBlockFrames, mNumChannels, mInPlace);
    // The clone gets the same delay but a ring of its own, without the sound held in this one.
    if (mMemory)
        clone.SetDelay(mMemory->mRing.GetDelay());
    return clone;
}

void CompensatingDelayLine::SetDelay(unsigned inFrames)
{
    if (inFrames == 0)
        return;
    auto memory = std::make_unique<Memory>();
    memory->mRing.Init(mNumChannels, inFrames, mBlockFrames);
    if (!mInPlace)
        memory->mOutput.Init(mNumChannels, mBlockFrames);
    // Replaced only when complete, so a failed allocation leaves the earlier memory in use.
    mMemory = std::move(memory);
}

AudioBuffer& CompensatingDelayLine::Delay(AudioBuffer& ioSignal)
{
    AudioBuffer& delayed = mInPlace ? ioSignal : mMemory->mOutput;
    if (!mInPlace)
        delayed.SetUseSize(ioSignal.GetBufferSize());
    // The write comes first because, in place, the read overwrites the same buffer.
    mMemory->mRing.Write(ioSignal);
    mMemory->mRing.Read(delayed);
    delayed.NoLongerZero(); // there may be sound where the input was silent
    return delayed;
}

} // namespace Cx
