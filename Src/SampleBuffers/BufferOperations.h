#pragma once

#include <Cantrix/AudioSubBuffer.h>

namespace Cx {

/// Silences the channels that are left over when a stage writes only the first so many.
inline void ZeroChannelsFrom(unsigned inFirstChannel, AudioBuffer& ioBuffer)
{
    for (unsigned channel = inFirstChannel; channel < ioBuffer.GetNumChannels(); ++channel)
        ioBuffer.ZeroChannel(channel, ioBuffer.GetBufferSize());
}

/// `AudioBuffer::Mix` for a source that may be shorter than the destination.
inline void MixAvailableFrames(const AudioBuffer& inSource, AudioBuffer& ioBuffer)
{
    if (inSource.GetBufferSize() >= ioBuffer.GetBufferSize())
        return ioBuffer.Mix(inSource);

    AudioSubBuffer head(ioBuffer.GetNumChannels(), ioBuffer);
    head.SetUseSize(inSource.GetBufferSize());
    head.Mix(inSource);
}

} // namespace Cx
