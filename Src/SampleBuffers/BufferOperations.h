#pragma once

#include <Cantrix/AudioSubBuffer.h>

#include <algorithm>

namespace Cx {

/// Silences the channels that are left over when a stage writes only the first so many.
inline void ZeroChannelsFrom(unsigned inFirstChannel, AudioBuffer& ioBuffer)
{
    for (unsigned channel = inFirstChannel; channel < ioBuffer.GetNumChannels(); ++channel)
        ioBuffer.ZeroChannel(channel, ioBuffer.GetBufferSize());
}

/// Calls `inUse` with `inFrames` of the buffer's first channels from `inFirstFrame` on. Mostly that is all of
/// it, and no view is needed.
template <class Use>
void WithStretch(
    AudioBuffer& ioBuffer, unsigned inNumChannels, unsigned inFirstFrame, unsigned inFrames, Use inUse)
{
    // A view would judge the alignment afresh, and the down-mixes choose their weights by it.
    if (inFirstFrame == 0 && inFrames == ioBuffer.GetBufferSize()
        && inNumChannels == ioBuffer.GetNumChannels() && ioBuffer.IsSIMDAligned()) [[likely]]
        return inUse(ioBuffer);

    AudioSubBuffer view(inNumChannels, ioBuffer, inFirstFrame);
    view.SetUseSize(inFrames);
    inUse(view);
}

/// `AudioBuffer::Mix` for a source that may be shorter than the destination.
inline void MixAvailableFrames(const AudioBuffer& inSource, AudioBuffer& ioBuffer)
{
    const unsigned frames = std::min(inSource.GetBufferSize(), ioBuffer.GetBufferSize());
    WithStretch(
        ioBuffer, ioBuffer.GetNumChannels(), 0, frames, [&](AudioBuffer& ioHead) { ioHead.Mix(inSource); });
}

} // namespace Cx
