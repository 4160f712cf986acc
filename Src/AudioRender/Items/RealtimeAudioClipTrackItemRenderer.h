#pragma once

#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"
#include "AudioRender/Items/AudioClipTrackItemMixin.h"

namespace Cx {

/// A clip on a track: it can be pulled at any time, in either direction, and changes speed by resampling.
class RealtimeAudioClipTrackItemRenderer final
    : public Brel::Implements<RealtimeAudioClipTrackItemRenderer, AudioClipTrackItemMixin,
          ILiveAudioParameterOwner, AudioTrackRenderableItemMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"ec4ecfbf-13d1-4bb4-8a9d-498da1009454"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioClipTrackItemInputs& inInputs, double inSpeed, TickTime inOffset);
    void CopyFrom(const RealtimeAudioClipTrackItemRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CloneOncePerPass(*this); }
    bool IsStateful() override;
    void Preroll() override;
    void PrerollUntil(TickTime inFirstHeard) override;
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;
    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) override;

private:
    Result SetUpBuffers();
    void Resample(TickTime inStart, TickTime inParameterTime, AudioBuffer& outBuffer, bool inReverse);
    TickTime TakeSourceFrames(TickTime inWanted, std::int64_t inFrames, bool inReverse);
    void Render(TickTime inSourceTime, TickTime inParameterTime, TempBufferSlot inScratch,
        AudioBuffer& outBuffer, bool inReverse);

    double mSpeed = 1.0;
    TickTime mOffset;
    bool mPrerolled = false;
    TempBufferSlot mPanBuffer = nullptr;

    // Only at a speed other than 1:
    InterfaceRef<IAudioResampler> mResampler;
    TempBufferSlot mResamplerBuffer = nullptr;
    TickTime mSourcePosition = kTime_Min; ///< how far the source has been read, either way
};

} // namespace Cx
