#pragma once

#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"
#include "AudioRender/Context/LoopWrap.h"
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
    TickTime GetReach() override;
    void RunAhead(TickTime inStart, unsigned inFrames, unsigned inFirst, unsigned inEnd, bool inReverse,
        RunAheadPart inPart) override;
    void HearAlsoOver(const PrefetchRange& inHeard) override;

private:
    /// Where the last pull left off, in the order of play: in reverse, at its start.
    struct Played {
        TickTime mNext; ///< in the item's own time
        bool mReverse = false;
        Prefetcher mLoop; ///< only its loop
    };

    Result SetUpBuffers();
    bool FindWhetherItPrimes();
    PrefetchRange GetHeard();
    LoopWrap GetWrap(bool inReverse);
    bool GoesOn(TickTime inFirst, bool inReverse);
    bool ReadsOtherwiseBefore(TickTime inFirst, bool inReverse);
    void Remember(TickTime inNext, bool inReverse);
    void PrimeIfJumped(TickTime inFirst, bool inReverse);
    void SkipRendered(TickTime& ioStart, unsigned& ioFrames, bool inReverse);
    void RenderDiscarded(TickTime inStart, unsigned inFrames, bool inReverse);
    void Play(TickTime inStart, AudioBuffer& outBuffer, bool inReverse);
    void Resample(TickTime inStart, TickTime inParameterTime, AudioBuffer& outBuffer, bool inReverse);
    TickTime TakeSourceFrames(TickTime inWanted, std::int64_t inFrames, bool inReverse);
    void Render(TickTime inSourceTime, TickTime inParameterTime, TempBufferSlot inScratch,
        AudioBuffer& outBuffer, bool inReverse);

    double mSpeed = 1.0;
    TickTime mOffset;
    bool mPrerolled = false;
    bool mPrimes = false; ///< whether it runs ahead and leads in at a jump
    std::optional<Played> mPlayed;
    std::optional<PrefetchRange> mAlsoHeard; ///< by fades, in its own time
    TempBufferSlot mPanBuffer = nullptr;
    TempBufferSlot mDiscardBuffer = nullptr; ///< for a lead-in and a run-ahead

    // Only at a speed other than 1:
    InterfaceRef<IAudioResampler> mResampler;
    TempBufferSlot mResamplerBuffer = nullptr;
    TickTime mSourcePosition = kTime_Min; ///< how far the source has been read, either way
};

} // namespace Cx
