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

/// `WithStretch` where the stretch is not the whole buffer, out of line so that the whole one inlines.
template <class Use>
[[gnu::noinline]] void WithStretchView(
    AudioBuffer& ioBuffer, unsigned inNumChannels, unsigned inFirstFrame, unsigned inFrames, Use& inUse)
{
    AudioSubBuffer view(inNumChannels, ioBuffer, inFirstFrame);
    view.SetUseSize(inFrames);
    inUse(view);
}

/// Calls `inUse` with `inFrames` of the buffer's first channels from `inFirstFrame` on. Mostly that is all of
/// it, and no view is needed: then the call is as cheap as `inUse` itself, which is on every pull's path.
template <class Use>
[[gnu::always_inline]] inline void WithStretch(
    AudioBuffer& ioBuffer, unsigned inNumChannels, unsigned inFirstFrame, unsigned inFrames, Use inUse)
{
    // A view would judge the alignment afresh, and the down-mixes choose their weights by it.
    if (inFirstFrame == 0 && inFrames == ioBuffer.GetBufferSize()
        && inNumChannels == ioBuffer.GetNumChannels() && ioBuffer.IsSIMDAligned()) [[likely]]
        return inUse(ioBuffer);
    WithStretchView(ioBuffer, inNumChannels, inFirstFrame, inFrames, inUse);
}

/// `AudioBuffer::Mix` for a source that may be shorter than the destination.
inline void MixAvailableFrames(const AudioBuffer& inSource, AudioBuffer& ioBuffer)
{
    const unsigned frames = std::min(inSource.GetBufferSize(), ioBuffer.GetBufferSize());
    WithStretch(
        ioBuffer, ioBuffer.GetNumChannels(), 0, frames, [&](AudioBuffer& ioHead) { ioHead.Mix(inSource); });
}

} // namespace Cx
