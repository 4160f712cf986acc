#pragma once

#include "AudioRender/Context/FixedLayoutGeneratorMixin.h"
#include "AudioRender/Processors/ChainPass.h"
#include "AudioRender/Tracks/CompensatingDelayOwnerMixin.h"

namespace Cx {

/// What both kinds of track are made of.
struct AudioTrackInputs {
    const ObjectKey& mKey;
    const SharedValue& mMute;
    const AudioProcessorList& mProcessors;
    const InterfaceRef<IAudioPanProcessor>& mPanner;
    const AudioChannelLayout& mLayout;
};

/// What the clip track and the mix track share, which is all that comes after their signal:
///
///     signal -> processors -> panner -> output delay -> mute -> the caller's buffer, or the cache
class AudioTrackMixin
    : public Brel::Extends<FixedLayoutGeneratorMixin, ICachedAudioGenerator, ILiveAudioParameterOwner,
          CompensatingDelayOwnerMixin> {
public:
    unsigned GetNumOutputChannels() final;
    void RenderToCache(unsigned inFrames, const TickTime& inStart, bool inReverse) final;
    void AddCachedAudio(AudioBuffer& ioBuffer) override;
    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) override;

protected:
    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioTrackInputs& inInputs);

    /// The end of `Init`, once the track knows how many channels its processors see: makes the delay lines
    /// and, if all went well, lets inlets find the track.
    Result Complete(Result inResult, const ObjectKey& inKey, unsigned inNumSignalChannels);

    /// The end of a `CopyFrom`, after the track has cloned its inputs.
    void CopyStages(const AudioTrackMixin& inOther);

    void InitCache(unsigned inNumChannels);
    bool HasSilentCache() const { return mCache.IsZero(); }

    bool IsMuted() const { return mMute->Get() != 0; }
    bool HasStatefulStage() const { return mChain.IsStateful() || HasDelayHistory(); }

    /// If the track cannot render into the buffer, that is reported and the buffer silenced.
    bool AcceptsPull(AudioBuffer& outBuffer) const
    {
        return ChainPass::AcceptsOutput(mChain, outBuffer) && AcceptsBlock(outBuffer);
    }

    /// Runs the chain over a block, whole if no parameter changes in it and otherwise on the grid.
    /// `inRun(frames)` processes the next so many.
    template <class Run>
    void RunChain(const ChainPass& inPass, ParameterClock& ioClock, bool inReverse, Run inRun)
    {
        if (!inPass.HasWork())
            return;
        if (mGrid.GetInterval() == 0 || (!inReverse && mChain.IsSteady(ioClock, inPass.GetFramesLeft()))) {
            UpdateParameters(ioClock.mTime);
            inRun(inPass.GetFramesLeft());
            return mGrid.Restart();
        }
        // The clock waits for the block's first update, even if an interval left over from the last block
        // puts that some frames in.
        while (inPass.GetFramesLeft() > 0) {
            if (mGrid.GetPhase() == 0) {
                UpdateParameters(ioClock.mTime);
                ioClock.Advance(mGrid.GetInterval());
            }
            inRun(mGrid.TakeRun(inPass.GetFramesLeft()));
        }
    }

    /// The delay line runs on while the track is muted, so that it is in step when the track comes back.
    void DelayAndMute(AudioBuffer& ioBuffer)
    {
        GetOutputDelay().Process(ioBuffer);
        if (IsMuted())
            ioBuffer.Zero();
    }

    ProcessorChain mChain;
    ParameterGrid mGrid;

private:
    void UpdateParameters(TickTime inTime) const
    {
        mChain.UpdateProcessors(inTime);
        mChain.UpdatePanner(inTime);
    }

    SharedValue mMute;
    AudioBuffer mCache{SampleLoops::kCacheLineAlignment};
};

} // namespace Cx
