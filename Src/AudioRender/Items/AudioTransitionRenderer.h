#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"
#include "AudioRender/Items/IPrimingItem.h"

#include <Cantrix/Host/IAudioTransition.h>
#include <Cantrix/ILiveAudioParameterOwner.h>

namespace Cx {

/// A crossfade. Each block follows a straight line between the host's gains at its start and at its end, so
/// blocks join without a step.
class AudioTransitionRenderer final
    : public Brel::Implements<AudioTransitionRenderer, AudioGeneratorMixin, ILiveAudioParameterOwner,
          AudioTrackRenderableItemMixin, IPrimingItem> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"a1350d40-1a7f-4f5a-a6b7-109e60c11c7a"};

    struct Side {
        InterfaceRef<IAudioGenerator> mGenerator;
        TickTime mShift; ///< from the transition's time to the side's
    };

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const InterfaceRef<IAudioTransition>& inTransition, const Side& inOutgoing, const Side& inIncoming,
        TickTime inDuration);
    void CopyFrom(const AudioTransitionRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CreateCopy(*this); }
    bool IsStateful() override;
    void Preroll() override;
    void PrerollUntil(TickTime inFirstHeard) override;
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;
    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) override;
    unsigned GetNumChannels() override { return GetLeadingFormat().GetNumChannels(); }
    AudioChannelLayout GetChannelLayout() override { return GetLeadingFormat().GetChannelLayout(); }
    unsigned GetNumHiddenOutputChannels() override;
    TickTime GetReach() override;
    void RunAhead(const OfferedPull& inPull, unsigned inFirst, unsigned inEnd, RunAheadPart inPart) override;
    /// A fade that another plays passes on to its sides where they are heard, and where they lie on the track.
    void HearAlsoOver(
        const PrefetchRange& inHeard, TickTime inOrigin, const PrefetchRange& inNoLonger) override;

private:
    void Placed() override;

    struct Gains {
        float mOutgoing = 0.0f;
        float mIncoming = 0.0f;
    };

    void SetUpBuffers();
    IAudioGeneratorPrivate& GetLeadingFormat() const;
    Gains GetGainsAt(TickTime inTime) const;
    void RenderIncoming(TickTime inStart, AudioBuffer& outBuffer, bool inReverse) const;

    InterfaceRef<IAudioTransition> mTransition;
    Side mOutgoing;
    Side mIncoming;
    TickTime mDuration;
    PrefetchRange mToldHeard; ///< where it last told its sides that it plays them, in its own time
    unsigned mNumChannels = 0;
    unsigned mNumIncomingChannels = 0;
    TempBufferSlot mOutgoingBuffer = nullptr;
    TempBufferSlot mIncomingBuffer = nullptr;
};

} // namespace Cx
