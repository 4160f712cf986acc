#pragma once

#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"
#include "AudioRender/Context/LoopWrap.h"
#include "AudioRender/Items/AudioClipTrackItemMixin.h"
#include "AudioRender/Items/IPrimingItem.h"
#include "AudioRender/Items/LastPull.h"

#include <vector>

namespace Cx {

/// A clip on a track: it can be pulled at any time, in either direction, and changes speed by resampling.
class RealtimeAudioClipTrackItemRenderer final
    : public Brel::Implements<RealtimeAudioClipTrackItemRenderer, AudioClipTrackItemMixin,
          ILiveAudioParameterOwner, AudioTrackRenderableItemMixin, IPrimingItem> {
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
    void RunAhead(const OfferedPull& inPull, unsigned inFirst, unsigned inEnd, RunAheadPart inPart) override;
    void HearAlsoOver(
        const PrefetchRange& inHeard, TickTime inOrigin, const PrefetchRange& inNoLonger) override;

private:
    void Placed() override;
    void UpdateWhereItLies();
    Result SetUpBuffers();
    bool FindWhetherItPrimes();
    PrefetchRange GetHeard();
    LoopWrap GetWrap(bool inReverse);
    unsigned CountReachFrames();
    bool ContinuesTheLastPull(TickTime inFirst, bool inReverse);
    void LeadInUnlessItContinues(TickTime inFirst, bool inReverse);
    void Feed(TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull);
    bool FeedFromFirstRead(TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull);
    void RenderDiscarded(TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull);
    void RememberFed(TickTime inStart, unsigned inFrames, bool inReverse, std::uint64_t inPull);
    void Play(TickTime inStart, AudioBuffer& outBuffer, bool inReverse);
    void Resample(TickTime inStart, TickTime inParameterTime, AudioBuffer& outBuffer, bool inReverse);
    TickTime TakeSourceFrames(TickTime inWanted, std::int64_t inFrames, bool inStraightOn, bool inReverse);
    void Render(TickTime inSourceTime, TickTime inParameterTime, TempBufferSlot inScratch,
        AudioBuffer& outBuffer, bool inReverse);

    double mSpeed = 1.0;
    TickTime mOffset;
    bool mPrerolled = false;
    bool mKeepsHistory = false; ///< whether its effects or panner do
    bool mPrimes = false;       ///< whether it runs ahead and leads in at a jump
    LastPull mLastPull;

    UnshiftedWrap mLoopWrap;               ///< of `GetWrap`
    std::vector<PrefetchRange> mAlsoHeard; ///< where fades play it, each as one told, in its own time
    TempBufferSlot mPanBuffer = nullptr;
    TempBufferSlot mDiscardBuffer = nullptr; ///< for a lead-in and a run-ahead

    // Only at a speed other than 1:
    InterfaceRef<IAudioResampler> mResampler;
    TempBufferSlot mResamplerBuffer = nullptr;
    TickTime mSourcePosition = kTime_Min; ///< how far the source has been read, either way
    TickTime mNextWanted = kTime_Min; ///< what a forward pull that goes straight on wants; none in a clone,
                                      ///< whose resampler starts afresh
};

} // namespace Cx
