#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

namespace Cx {

/// A track or a send: rendered once in a pull, by its group, and then added by every bus that it feeds.
class ICachedAudioGenerator : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"f4e9c68e-5d8b-4eb6-bb1b-2f4bcde397ff"};

    virtual void RenderToCache(unsigned inFrames, const TickTime& inStart, bool inReverse) = 0;

    /// Adds what was last rendered, over the frames that both have.
    virtual void AddCachedAudio(AudioBuffer& ioBuffer) = 0;
};

} // namespace Cx
