#pragma once

#include "AudioRender/Context/FixedLayoutGeneratorMixin.h"

#include <Cantrix/DelayDependency.h>
#include <Cantrix/IAudioRecordCompletion.h>
#include <Cantrix/ILiveAudioParameterOwner.h>

namespace Cx {

class AudioTrackMixin;

/// A sequence. Every track but the last renders into its cache, where the inlets of later tracks find it;
/// the last one renders the output.
class AudioTrackGroupRenderer final
    : public Brel::Implements<AudioTrackGroupRenderer, FixedLayoutGeneratorMixin, ILiveAudioParameterOwner,
          IAudioRecordCompletion> {
public:
    /// Clip tracks and inlets answer the same id, so it does not tell which of the three an object is.
    static constexpr Brel::InterfaceID kInterfaceID{"0d922183-b1dc-40db-b22e-45784e166635"};

    static Result Create(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioGeneratorList& inTracks, const TrackGroupDelays& inDelays,
        const std::vector<TickTime>& inOffsets, const AudioChannelLayout& inLayout, const ObjectKey& inKey,
        InterfaceRef<IAudioGenerator>* outRenderer);
    static Result CreateViaCloning(const InterfaceRef<IAudioRenderContext>& inContext, const ObjectKey& inKey,
        InterfaceRef<IAudioGenerator>* outRenderer);

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioGeneratorList& inTracks, const TrackGroupDelays& inDelays,
        const std::vector<TickTime>& inOffsets, const AudioChannelLayout& inLayout);
    void CopyFrom(const AudioTrackGroupRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CreateCopy(*this); }
    bool IsStateful() override;
    void Preroll() override;
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override;
    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) override;
    void NotifyRecordComplete(std::uint64_t inValue) override;

private:
    struct Track {
        InterfaceRef<IAudioGenerator> mGenerator;
        InterfaceRef<ICachedAudioGenerator> mCached; ///< the same object; the last track need not be one
        AudioTrackMixin* mTrack;                     ///< the same object, if it renders in parts
        TickTime mOffset;
    };

    void AddTrack(const InterfaceRef<IAudioGenerator>& inTrack, TickTime inOffset);

    std::vector<Track> mTracks;
};

} // namespace Cx
