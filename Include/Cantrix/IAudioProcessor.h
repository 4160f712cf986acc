#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>

#include <vector>

namespace Cx {

/// A stage of a track or an item that works in place: an effect, a fader, a meter, a send, a channel matrix.
/// The track or item that holds a processor also brings its parameters up to date.
class IAudioProcessor : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"8bc8cb9f-c88a-4ebd-8c27-41d2997cddbc"};

    /// A copy for the clone of its holder, who passes its own rate and its context's two sizes in frames.
    virtual InterfaceRef<IAudioProcessor> Clone(
        const FrameRate& inRate, unsigned inMaxBufferSize, unsigned inParameterBlockSize)
        = 0;

    virtual bool IsStateful() = 0;

    /// Processes the buffer's use size, and leaves its silence flags right.
    virtual void ProcessAudioData(AudioBuffer& ioBuffer) = 0;
};

/// In the order in which they run.
using AudioProcessorList = std::vector<InterfaceRef<IAudioProcessor>>;

} // namespace Cx
