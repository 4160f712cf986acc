/*
 * Delays sound with a ring of frames for each channel. `Write` and `Read` each advance their own
 * index through `Walk`, and writing starts the delay's length ahead of reading. With a delay of
 * 100 and blocks of 64, the ring has 164 frames: the first block lands at 100 to 163 while the
 * first read takes zeros from 0 to 63.
 */
#include <Cantrix/AudioDelayBuffer.h>

#include "SampleBuffers/SampleLoops.h"

#include <algorithm>
#include <limits>
#include <new>

namespace Cx {

void AudioDelayBuffer::Init(unsigned inNumChannels, unsigned inDelay, unsigned inBlockSize)
{
    // The sum would wrap around and give a ring far too short.
    if (inDelay > std::numeric_limits<unsigned>::max() - inBlockSize)
        throw std::bad_array_new_length();

    AudioBuffer::Init(inNumChannels, inDelay + inBlockSize);
    Zero();
    NoLongerZero(); // `Write` will not clear the flags
    mDelay = inDelay;
    mReadIndex = 0;
    mWriteIndex = inDelay;
}

void AudioDelayBuffer::SetDelay(unsigned inDelay)
{
    Init(mNumChannels, inDelay, mUseSize);
}

/// Calls `inMove(block samples, ring samples, frames)` for each stretch that does not cross the ring's end.
template <class Move>
void AudioDelayBuffer::Walk(const AudioBuffer& inBlock, unsigned& ioIndex, Move inMove)
{
    // An empty ring would make the modulo below divide by zero.
    if (mUseSize == 0)
        return;
    const unsigned channels = std::min(mNumChannels, inBlock.GetNumChannels());
    for (unsigned done = 0; done < inBlock.GetBufferSize();) {
        ioIndex %= mUseSize;
        // In a ring of 164, a block of 64 from index 150 goes in two stretches, 14 frames and then
        // 50.
        const unsigned frames = std::min(inBlock.GetBufferSize() - done, mUseSize - ioIndex);
        for (unsigned channel = 0; channel < channels; ++channel)
            inMove(inBlock[channel] + done, mBuffers[channel] + ioIndex, frames);
        done += frames;
        ioIndex += frames;
    }
}

void AudioDelayBuffer::Write(const AudioBuffer& inBlock)
{
    Walk(inBlock, mWriteIndex, SampleLoops::Copy);
}

void AudioDelayBuffer::Read(const AudioBuffer& outBlock)
{
    Walk(outBlock, mReadIndex, [](float* outSamples, const float* inRing, unsigned inFrames) {
        SampleLoops::Copy(inRing, outSamples, inFrames);
    });
}

} // namespace Cx
