#pragma once

#include <Cantrix/AudioBuffer.h>

namespace Cx {

/// A one-channel view of one channel of another buffer, which must outlive its use.
/// Its flag is the parent's flag of that channel.
class CANTRIX_API AudioBufferChannel : public AudioBuffer {
public:
    AudioBufferChannel();

    /// Constructs and assigns in one step.
    AudioBufferChannel(AudioBuffer& ioParent, unsigned inChannel);

    /// Another view of the same channel.
    AudioBufferChannel(const AudioBufferChannel& inOther);

    /// Assignment copies samples, as it does for every buffer.
    using AudioBuffer::operator=;
    AudioBufferChannel& operator=(const AudioBufferChannel& inSource);

    /// If the parent has no such channel, the view is silent and has no channels.
    void Assign(AudioBuffer& ioParent, unsigned inChannel);

    bool IsZero() const override;
    bool IsChannelZero(unsigned inChannel) const override;
    void SetChannelZero(unsigned inChannel) override;
    void SetChannelsZero(const Flags& inChannels) override;
    void NoLongerZero() override;
    void SetChannelNoLongerZero(unsigned inChannel) override;
    void SetChannelsNoLongerZero(const Flags& inChannels) override;

private:
    void TakeShapeOf(const AudioBuffer& inBuffer);

    AudioBuffer* mParent = nullptr;
    float* mChannel = nullptr;
    unsigned mIndex = 0;
};

} // namespace Cx
