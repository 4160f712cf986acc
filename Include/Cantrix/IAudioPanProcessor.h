#pragma once

#include <Cantrix/AudioBuffer.h>
#include <Cantrix/Types.h>
#include <Vq/AudioChannelType.h>

namespace Cx {

/// The last stage of a track, an item or a send: from one channel layout to another, by some pan law.
/// Its holder asks for the channel counts and `IsPassThrough` once, so they must not change.
class IAudioPanProcessor : public Brel::BrelUnknown {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"84720484-5a2d-43c3-a73e-980f7bbdec39"};

    /// A panner with the same settings and parameter objects, and no history.
    virtual InterfaceRef<IAudioPanProcessor> Clone(const FrameRate& inRate, unsigned inParameterBlockSize)
        = 0;

    virtual bool IsStateful() = 0;
    virtual Vq::AudioChannelType GetInputChannelType() = 0;
    virtual Vq::AudioChannelType GetOutputChannelType() = 0;
    virtual AudioChannelLayout GetInputChannelLayout() = 0;
    virtual AudioChannelLayout GetOutputChannelLayout() = 0;
    virtual unsigned GetNumInputChannels() = 0;
    virtual unsigned GetNumOutputChannels() = 0;

    /// If true, the holder takes the signal as it is and never calls `ProcessAudioData`.
    virtual bool IsPassThrough() = 0;

    /// The two buffers are distinct, have the same use size, and have at least the channels of their side.
    /// Buffers that the panner cannot work with give a contract report, and silence.
    virtual void ProcessAudioData(const AudioBuffer& inBuffer, AudioBuffer& outBuffer) = 0;
};

} // namespace Cx
