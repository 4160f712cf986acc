#pragma once

#include "AudioRender/Context/FixedLayoutGeneratorMixin.h"
#include "AudioRender/Processors/AudioSendRenderer.h"
#include "AudioRender/Tracks/AudioTrackMixin.h"
#include "AudioRender/Tracks/BlockPart.h"

namespace Cx {

/// The sum of what is routed to a bus. It adds to its output, which the bus has cleared.
class AudioTrackInletRenderer final
    : public Brel::Implements<AudioTrackInletRenderer, FixedLayoutGeneratorMixin, IBlockPartInput> {
public:
    /// Groups and clip tracks answer the same id, so it does not tell which of the three an object is.
    static constexpr Brel::InterfaceID kInterfaceID{"0d922183-b1dc-40db-b22e-45784e166635"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const std::vector<ObjectKey>& inInputs, const AudioChannelLayout& inLayout);
    void CopyFrom(const AudioTrackInletRenderer& inOther);

    InterfaceRef<IAudioGenerator> Clone() override { return CreateCopy(*this); }
    bool IsStateful() override;
    void Preroll() override {}
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) override;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) override
    {
        GetPart(inStart, outBuffer, inReverse, {});
    }
    void GetPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse, BlockPart inPart) override;

private:
    /// A track is both, a send only the first, and any other input only the second. What is cached is
    /// rendered and prefetched by the group, and only added here.
    struct Input {
        explicit Input(const ObjectKey& inObject)
            : mCached(inObject)
            , mGenerator(inObject)
            , mTrack(Brel::Find<AudioTrackMixin>(inObject))
            , mSend(Brel::Find<AudioSendRenderer>(inObject))
        {
        }

        /// A send whose track was not pulled, under a muted bus say, still holds the last block.
        bool HasNewAudio()
        {
            return !mSend || std::exchange(mLastCycle, mSend->GetCycleCount()) != mSend->GetCycleCount();
        }

        void AddPart(AudioBuffer& ioBuffer, unsigned inOffset)
        {
            if (mTrack)
                mTrack->AddCachedPart(ioBuffer, inOffset);
            else if (mSend)
                mSend->AddCachedPart(ioBuffer, inOffset);
            else
                mCached->AddCachedAudio(ioBuffer);
        }

        InterfaceRef<ICachedAudioGenerator> mCached;
        InterfaceRef<IAudioGenerator> mGenerator;
        AudioTrackMixin* mTrack;
        AudioSendRenderer* mSend;
        std::uint64_t mLastCycle = 0;
        bool mIsNew = false; ///< whether the block that is being added is new to this inlet
    };

    ObjectKey CloneInput(const Input& inInput) const;

    std::vector<Input> mInputs;
    TempBufferSlot mScratch = nullptr;
};

} // namespace Cx
