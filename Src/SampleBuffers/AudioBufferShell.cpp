/*
 * `Assign` copies channel pointers, so the samples must outlive their use here, whereas assignment
 * with `=` copies samples.
 */
#include <Cantrix/AudioBufferShell.h>

#include <algorithm>

namespace Cx {

AudioBufferShell& AudioBufferShell::operator=(const AudioBufferShell& inSource)
{
    CopyFrom(inSource);
    return *this;
}

void AudioBufferShell::Assign(float** inChannels, unsigned inFrames)
{
    std::copy_n(inChannels, mNumChannels, mBuffers);
    mUseSize = mAllocatedSize = inFrames;
}

} // namespace Cx
