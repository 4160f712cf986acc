#pragma once

#include <Cantrix/Types.h>

namespace Cx {

/// The format of a generator, from which its parents size their buffers. A host's own generator answers it
/// if it is to stand below a clip, a content renderer or an item.
class IAudioGeneratorPrivate : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"278bf28c-0216-4d4f-a05e-8817164e878c"};

    /// The channels of its own layout, before any panner.
    virtual unsigned GetNumChannels() = 0;

    /// The channels after its own panner, if it has one; otherwise the same as `GetNumChannels`.
    virtual unsigned GetNumOutputChannels() = 0;

    virtual AudioChannelLayout GetChannelLayout() = 0;
    virtual FrameRate GetFrameRate() = 0;
};

} // namespace Cx
