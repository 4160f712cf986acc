#pragma once

#include "AudioRender/Processors/AudioSendRenderer.h"
#include "AudioRender/Processors/ParameterGrid.h"

namespace Cx {

/// The processors and the panner of a track or an item. `ChainPass` runs a block through them.
class ProcessorChain {
public:
    ProcessorChain() = default;
    ProcessorChain(const AudioProcessorList& inProcessors, const InterfaceRef<IAudioPanProcessor>& inPanner);

    /// A chain of clones, for the clone of the owner.
    ProcessorChain Clone(const AudioRenderContextClient& inOwner) const;

    const PannerSlot& GetPanner() const { return mPanner; }
    bool HasProcessors() const { return !mStages.empty(); }
    /// Whether a processor or the panner carries something from one block to the next. Throws
    /// `Brel::NullInterfaceException` if the panner is empty.
    bool IsStateful() const;
    /// The same, but an empty processor or panner keeps none: it throws where it is used instead.
    bool KeepsHistory() const;
    void CollectProcessorParameters(LiveAudioParameterMap& ioParameters) const;
    void CollectPannerParameters(LiveAudioParameterMap& ioParameters) const;

    std::size_t CountSends() const;
    void StartSendCycles() const;

    /// Whether no parameter changes from the clock's time up to and including the end of `inFrames`.
    bool IsSteady(const ParameterClock& inClock, unsigned inFrames) const;

    void UpdateProcessors(TickTime inTime) const;
    void UpdatePanner(TickTime inTime) const { mPanner.UpdateParameterValues(inTime); }

    /// Runs the processors in place. The k-th send is given `inFeedSend(k, ioSignal)` instead of the signal.
    template <class FeedSend>
    void Process(AudioBuffer& ioSignal, FeedSend inFeedSend) const
    {
        std::size_t sends = 0;
        for (const Stage& stage : mStages)
            stage.mProcessor->ProcessAudioData(stage.mSend ? inFeedSend(sends++, ioSignal) : ioSignal);
    }

private:
    struct Stage {
        InterfaceRef<IAudioProcessor> mProcessor;
        ParameterOwnerMixin* mParameters; ///< null if it has none
        AudioSendRenderer* mSend;         ///< null unless it is one
    };

    std::vector<Stage> mStages;
    PannerSlot mPanner;
};

} // namespace Cx
