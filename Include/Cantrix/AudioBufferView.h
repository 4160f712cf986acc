#pragma once

#include <Cantrix/AudioBuffer.h>

namespace Cx {

/// The base of the views that have several channels: a table of pointers to samples that live elsewhere.
/// The table is inside the object, so a view on the stack never touches the heap.
class CANTRIX_API AudioBufferView : public AudioBuffer {
public:
    AudioBufferView(const AudioBufferView&) = delete;

    /// Sets the channel count, at most 32 as for every buffer. The view covers nothing until it is assigned.
    void Init(unsigned inNumChannels)
    {
        mBuffers = mPointers;
        mNumChannels = CheckChannelCount(inNumChannels);
        mUseSize = mAllocatedSize = 0;
    }

protected:
    explicit AudioBufferView(AsView inView)
        : AudioBuffer(inView)
    {
    }

private:
    float* mPointers[kMaxAudioBufferChannels];
};

} // namespace Cx
