#pragma once

#include "AudioRender/Context/AudioRenderContext.h"
#include "AudioRender/Context/Creator.h"

#include <Brel/Allocator.h>

namespace Cx {

using kelocore::utility::ImmutableString;

/// The base through which a renderer reaches its render context. It remembers how deep the building was at
/// `Init`, and keys the renderer's scratch buffers by that depth.
class AudioRenderContextClient : public Brel::Allocated<AudioRenderContextClient> {
public:
    virtual ~AudioRenderContextClient() = default;

    /// A rate whose frames have no length is stored all the same, and gives `kResult_Unsupported`.
    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inFrameRate);

    /// What `Init` gives for a rate, for a creator that stands silence in for a renderer.
    static Result CheckFrameRate(FrameRate inFrameRate)
    {
        return inFrameRate.GetTicksPerFrame() > 0 ? kResult_Success : kResult_Unsupported;
    }

    /// A clone keeps the depth of its original, and so shares its scratch buffers.
    void CopyFrom(const AudioRenderContextClient& inOther) { *this = inOther; }

    AudioRenderContext& GetContext() const { return *mContext; }
    FrameRate GetFrameRate() const { return mFrameRate; }
    unsigned GetIteration() const { return mIteration; }
    bool GetIsRealtime() const { return mContext->GetIsRealtime(); }
    unsigned GetMaxBufferSize() const { return mContext->GetMaxBufferSize(); }
    unsigned GetParameterBlockSize() const { return mContext->GetParameterBlockSize(); }
    Prefetcher& GetPrefetcher() const { return mContext->GetPrefetcher(); }
    AudioRenderContextConstructor& GetConstructor() const { return mContext->GetConstructor(); }

    /// Reserves, and looks the reservation up for good.
    TempBufferSlot ReserveTempBuffer(
        unsigned inNumChannels, unsigned inFrames, const ImmutableString& inName) const;
    TempSubBufferSlot ReserveTempSubBuffer(unsigned inNumChannels) const;

    TempBufferSlot FindTempBuffer(unsigned inNumChannels, const ImmutableString& inName) const;

    /// Whether a block fits buffers of the context's largest size. If not, it is reported and silenced.
    bool AcceptsBlock(AudioBuffer& ioBuffer) const
    {
        if (KELO_EXPECTS(ioBuffer.GetBufferSize() <= GetMaxBufferSize()))
            return true;
        ioBuffer.Zero();
        return false;
    }

protected:
    AudioRenderContextClient() = default;
    AudioRenderContextClient& operator=(const AudioRenderContextClient&) = default;

private:
    InterfaceRef<AudioRenderContext> mContext;
    FrameRate mFrameRate;
    unsigned mIteration = 0;
    unsigned mLevel = 0;
};

} // namespace Cx
