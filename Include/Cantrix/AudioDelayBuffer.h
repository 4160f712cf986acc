#pragma once

#include <Cantrix/AudioBuffer.h>

namespace Cx {

/// A fixed delay: `Write` a block, `Read` one of the same length, and it is the signal of `GetDelay` frames
/// ago. The buffer's own frames are the ring, which starts as zeros.
///
///     [ . . . read > . . delay . . write > . . room for one block . . ]
///
/// `Write` and `Read` move the channels that both buffers have, and neither read nor change any mask.
class CANTRIX_API AudioDelayBuffer : public AudioBuffer {
public:
    explicit AudioDelayBuffer(int inAlignment = kDefaultAlignment, bool = true)
        : AudioBuffer(inAlignment)
    {
    }
    AudioDelayBuffer(const AudioDelayBuffer&) = default;

    /// Assignment fills the ring's samples, as it does for every buffer; another ring's positions cannot be
    /// taken over that way.
    using AudioBuffer::operator=;
    AudioDelayBuffer& operator=(const AudioDelayBuffer&) = delete;

    /// Makes a ring for blocks of up to `inBlockSize` frames. A longer block overruns the delayed signal.
    void Init(unsigned inNumChannels, unsigned inDelay, unsigned inBlockSize);

    /// Starts anew with another delay. Each call makes the ring longer by that delay.
    void SetDelay(unsigned inDelay);
    unsigned GetDelay() const { return mDelay; }

    void Write(const AudioBuffer& inBlock);

    /// Fills the block's samples; its shape and mask are what stays constant.
    void Read(const AudioBuffer& outBlock);

private:
    template <class Move>
    void Walk(const AudioBuffer& inBlock, unsigned& ioIndex, Move inMove);

    unsigned mDelay = 0;
    unsigned mReadIndex = 0;
    unsigned mWriteIndex = 0;
};

} // namespace Cx
