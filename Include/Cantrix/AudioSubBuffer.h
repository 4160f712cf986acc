#pragma once

#include <Cantrix/AudioBufferView.h>

namespace Cx {

/// A view of the first channels of another buffer, from some frame on. The parent must outlive the view's
/// use and must not be resized meanwhile.
///
///     parent  [ . . . . . . . . . . use size . . . . . . | . . capacity . . ]
///     view              ^ offset  [ . . use size . . ]  -> ShiftOffset
///
/// The mask is the parent's. Writing through the view clears the parent's flags; zeroing through it sets them
/// only if the view covers all of the parent's used frames.
class CANTRIX_API AudioSubBuffer : public AudioBufferView {
public:
    AudioSubBuffer()
        : AudioBufferView({.mAlignment = 32})
    {
    }

    /// `Init` and `Assign` in one step.
    AudioSubBuffer(unsigned inNumChannels, AudioBuffer& ioParent, unsigned inOffset = 0)
        : AudioSubBuffer()
    {
        Init(inNumChannels);
        Assign(ioParent, inOffset);
    }

    /// Assignment copies samples, as it does for every buffer.
    using AudioBuffer::operator=;
    AudioSubBuffer& operator=(const AudioSubBuffer& inSource);

    /// Views the parent's used frames from `inOffset` on. Does nothing if the parent has too few channels.
    void Assign(AudioBuffer& ioParent, unsigned inOffset);

    /// Moves the start of the view on by `inFrames`; its end stays.
    void ShiftOffset(unsigned inFrames);

    bool IsZero() const override;
    bool IsChannelZero(unsigned inChannel) const override;
    void SetChannelZero(unsigned inChannel) override;
    void SetChannelsZero(const Flags& inChannels) override;
    void NoLongerZero() override;
    void SetChannelNoLongerZero(unsigned inChannel) override;
    void SetChannelsNoLongerZero(const Flags& inChannels) override;

private:
    void Cover(const AudioBuffer& inBuffer, unsigned inOffset);
    bool CoversParent() const;

    AudioBuffer* mParent = nullptr;
    bool mStartsWithParent = false;
};

} // namespace Cx
