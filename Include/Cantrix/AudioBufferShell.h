#pragma once

#include <Cantrix/AudioBufferView.h>

namespace Cx {

/// A buffer over channel pointers that the caller supplies, such as those of an audio device.
/// Its mask is its own, and its alignment is unknown.
class CANTRIX_API AudioBufferShell : public AudioBufferView {
public:
    AudioBufferShell()
        : AudioBufferView({.mAlignment = -4, .mHasOwnMask = true})
    {
    }

    /// Assignment copies samples, as it does for every buffer.
    using AudioBuffer::operator=;
    AudioBufferShell& operator=(const AudioBufferShell& inSource);

    /// Takes one pointer for each channel given to `Init`. The mask stays as it is, so call `NoLongerZero`
    /// unless the new memory is known to hold zeros.
    void Assign(float** inChannels, unsigned inFrames);
};

} // namespace Cx
