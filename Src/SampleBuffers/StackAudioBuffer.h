#pragma once

#include "SampleBuffers/SampleLoops.h"

#include <Brel/Implements.h>
#include <Cantrix/AudioSubBuffer.h>
#include <Cantrix/Types.h>

#include <algorithm>
#include <limits>

namespace Cx {

/// A pooled buffer that renderers take turns to use, each for the length of one call.
template <class Self>
class StackHolder : public Brel::Implements<Self, Brel::BrelUnknown> {
public:
    /// Marks this holder as in use and returns it. If it is in use already, because the host nested two
    /// renderers at one construction level, a spare stands in; that one is made once and kept.
    Self& Acquire()
    {
        auto& self = static_cast<Self&>(*this);
        if (mIsLeased) [[unlikely]] {
            if (!mSpare)
                mSpare = self.MakeSpare();
            return mSpare->Acquire();
        }
        mIsLeased = true;
        return self;
    }

    void Return() { mIsLeased = false; }
    bool IsLeased() const { return mIsLeased; }

private:
    bool mIsLeased = false;
    InterfaceRef<Self> mSpare;
};

class StackAudioBuffer final : public StackHolder<StackAudioBuffer> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"70a8d726-1e51-4fb5-be48-71817d8bb24e"};

    StackAudioBuffer(unsigned inNumChannels, unsigned inFrames) { mBuffer.Init(inNumChannels, inFrames); }

    AudioBuffer& GetBuffer() { return mBuffer; }

    /// Sets the use size, within what was reserved, and clears the samples whatever their flags say: the last
    /// user may have been thrown out between writing and unflagging.
    void Silence(unsigned inFrames)
    {
        mBuffer.SetUseSize(std::min(inFrames, mBuffer.GetAllocatedSize()));
        for (unsigned channel = 0; channel < mBuffer.GetNumChannels(); ++channel)
            SampleLoops::Clear(mBuffer[channel], mBuffer.GetBufferSize());
        mBuffer.SetChannelsZero(AudioBuffer::Flags::Lowest(kMaxAudioBufferChannels));
    }

    InterfaceRef<StackAudioBuffer> MakeSpare() const
    {
        return Brel::MakeRef<StackAudioBuffer>(mBuffer.GetNumChannels(), mBuffer.GetAllocatedSize());
    }

private:
    AudioBuffer mBuffer{SampleLoops::kCacheLineAlignment};
};

class StackAudioSubBuffer final : public StackHolder<StackAudioSubBuffer> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"3bab6ce7-51df-487c-bc4c-0b99ec01f9ed"};

    explicit StackAudioSubBuffer(unsigned inNumChannels) { mBuffer.Init(inNumChannels); }

    AudioSubBuffer& GetBuffer() { return mBuffer; }

    InterfaceRef<StackAudioSubBuffer> MakeSpare() const
    {
        return Brel::MakeRef<StackAudioSubBuffer>(mBuffer.GetNumChannels());
    }

private:
    AudioSubBuffer mBuffer;
};

/// The use of a pooled holder until the end of the scope. Throws `Brel::NullInterfaceException` if nothing
/// was reserved. It takes no reference, which would stall the processor; the pool keeps what is leased.
template <class Holder>
class StackLease {
public:
    /// A lease of nothing.
    StackLease() = default;

    explicit StackLease(const InterfaceRef<Holder>& inHolder)
        : mHolder(&inHolder->Acquire())
    {
    }
    StackLease(const StackLease&) = delete;
    StackLease& operator=(const StackLease&) = delete;
    ~StackLease()
    {
        if (mHolder)
            mHolder->Return();
    }

    explicit operator bool() const { return mHolder != nullptr; }
    auto& GetBuffer() const { return GetHolder().GetBuffer(); }

protected:
    Holder& GetHolder() const { return Brel::Dereference(mHolder); }

private:
    Holder* mHolder = nullptr;
};

using StackAudioSubBufferLease = StackLease<StackAudioSubBuffer>;

/// A lease of scratch samples. They start as silence, so that nothing of their last user can be heard.
class StackAudioBufferLease : public StackLease<StackAudioBuffer> {
public:
    StackAudioBufferLease() = default;

    StackAudioBufferLease(const InterfaceRef<StackAudioBuffer>& inHolder, unsigned inFrames)
        : StackLease(inHolder)
    {
        GetHolder().Silence(inFrames);
    }

#ifdef CANTRIX_CHECKED
    /// Leaves NaN behind, so that a stale read is loud.
    ~StackAudioBufferLease()
    {
        if (!*this)
            return;
        const AudioBuffer& buffer = GetBuffer();
        for (unsigned channel = 0; channel < buffer.GetNumChannels(); ++channel)
            std::fill_n(buffer[channel], buffer.GetBufferSize(), std::numeric_limits<float>::quiet_NaN());
    }
#endif
};

} // namespace Cx
