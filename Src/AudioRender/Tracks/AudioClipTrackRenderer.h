#pragma once

#include "AudioRender/Tracks/AudioTrackMixin.h"
#include "AudioRender/Tracks/TrackItemList.h"

#include <Cantrix/IAudioRecordCompletion.h>

namespace Cx {

/// A track whose signal is a row of items.
class AudioClipTrackRenderer final
    : public Brel::Implements<AudioClipTrackRenderer, AudioTrackMixin, IAudioRecordCompletion> {
public:
    /// Groups and inlets answer the same id, so it does not tell which of the three an object is.
    static constexpr Brel::InterfaceID kInterfaceID{"0d922183-b1dc-40db-b22e-45784e166635"};

    /// Gives the silent renderer for a track that can never be heard.
    static Result Create(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioTrackItemList& inItems, const AudioTrackInputs& inInputs,
        InterfaceRef<IAudioGenerator>* outRenderer);

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioTrackItemList& inItems, const AudioTrackInputs& inInputs);
    void CopyFrom(const AudioClipTrackRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CloneOncePerPass(*this); }
    bool IsStateful() override;
    void Preroll() override;
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) override;
    void NotifyRecordComplete(std::uint64_t inValue) override;

private:
    void RenderPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;
    void ReserveStretches();
    bool HasNoClips() const;

    /// False if the block reaches past the last item.
    bool RenderItems(TickTime inStart, AudioBuffer& ioSignal, bool inReverse);

    /// Whether a pull may offer the items that prime frames to run ahead over, given whether the current item
    /// holds it and the reach after it in the order of play. There must be some.
    bool MayRunItemsAhead(TickTime inStart, unsigned inFrames, bool inReverse, bool inOneItem);

    /// Whether the host's loop moves any read of the furthest reach in the pull out of the current item.
    bool LoopMovesReachElsewhere(TickTime inStart, unsigned inFrames, bool inReverse);

    /// `RenderItems` where a pull may offer items frames to run ahead over.
    bool RenderItemsRunningAhead(TickTime inStart, AudioBuffer& ioSignal, bool inReverse);

    /// The items where they are heard, as `RenderItems`.
    bool HearItems(TickTime inStart, AudioBuffer& ioSignal, bool inReverse);

    /// Where a pull lies in one item, or in the gap before one if `inItem` is null, and the signal is as wide as
    /// the track's items: the item renders the signal whole.
    void HearWhole(const TrackItemList::Item* inItem, TickTime inStart, AudioBuffer& ioSignal, bool inReverse)
    {
        if (inItem && !IsMuted())
            inItem->mGenerator->GetAudio(inStart - inItem->GetOrigin(), ioSignal, inReverse);
    }

    TrackItemList mItems;
    UnshiftedWrap mReachWrap;  ///< the loop at no shift, for the furthest reach
    unsigned mNumChannels = 0; ///< that the items and the processors see
    TempBufferSlot mScratch = nullptr;
    TempSubBufferSlot mItemView = nullptr;
    std::vector<TrackItemList::Stretch> mStretches; ///< of a reversed pull
    std::uint64_t mPulls = 0;                       ///< that have run items ahead
};

} // namespace Cx
