#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <memory>

namespace Cx {

/// A stream of media. It may also answer `IAsyncAudioSource`, to be read ahead, and
/// `IAudioSourceAvailability`, if it is still growing; a renderer looks for both when it is created.
class IAudioSource : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"e6702d4b-9a18-4c35-b7f0-51d83a6c92e4"};

    /// Must not change while a renderer holds the stream.
    virtual unsigned GetNumChannels() = 0;
    virtual AudioChannelLayout GetChannelLayout() = 0;

    /// A read that may block; it fills the buffer as `IBufferedAudioSource::ReadAudio` does. The engine
    /// always passes false, and drops the handle at once.
    virtual std::shared_ptr<void> ReadAudio(AudioBuffer& outBuffer, const TickTime& inStart, bool inOption)
        = 0;
};

} // namespace Cx
