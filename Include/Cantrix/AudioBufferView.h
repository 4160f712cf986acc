#pragma once

#include <Cantrix/AudioBuffer.h>

namespace Cx {

/// The base of the views that have several channels: a table of pointers to samples that live elsewhere.
/// Up to 32 channels the table is inside the object, so a view on the stack never touches the heap.
class CANTRIX_API AudioBufferView : public AudioBuffer {
public:
    AudioBufferView(const AudioBufferView&) = delete;

    /// Sets the channel count. The view covers nothing until it is assigned.
    void Init(unsigned inNumChannels)
    {
        mBuffers = inNumChannels <= kMaxAudioBufferChannels
            ? mPointers
            : static_cast<float**>(mPointerMemory.Allocate(inNumChannels * sizeof(float*)));
        mNumChannels = inNumChannels;
        mUseSize = mAllocatedSize = 0;
    }

protected:
    explicit AudioBufferView(int inAlignment)
        : AudioBuffer(AsView{inAlignment})
    {
    }

private:
    float* mPointers[kMaxAudioBufferChannels];
    kelocore::utility::RecycledMemory mPointerMemory;
};

} // namespace Cx
