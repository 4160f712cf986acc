#pragma once

#include "AudioRender/Context/FixedLayoutGeneratorMixin.h"
#include "AudioRender/Context/LoopWrap.h"
#include "AudioRender/Processors/ChainPass.h"
#include "AudioRender/Tracks/BlockPart.h"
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
    static constexpr Brel::InterfaceID kInterfaceID{"3f1d7a52-8c0b-4e6a-b9d4-2a7e5c61f083"};

    unsigned GetNumOutputChannels() final;
    void GetAudio(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) final;
    void RenderToCache(unsigned inFrames, const TickTime& inStart, bool inReverse) final;
    void AddCachedAudio(AudioBuffer& ioBuffer) final { AddCachedPart(ioBuffer, 0); }
    void CollectLiveParameters(LiveAudioParameterMap& ioParameters) override;

    /// Renders a block of its group from the group's time `inStart`, with one send cycle: in parts, cut
    /// wherever `inWrap` changes the track's shift, and nowhere else. Each part is read at its shift and runs
    /// the chain as a pull of its own would, so the automation steps where it would if the host cut its pulls
    /// there. A block that is not cut renders as `GetAudio` does.
    void RenderBlock(TickTime inStart, AudioBuffer& outBuffer, bool inReverse, const LoopWrap& inWrap);

    /// `RenderBlock` into the cache, over `inFrames`.
    void RenderBlockToCache(unsigned inFrames, TickTime inStart, bool inReverse, const LoopWrap& inWrap);

    /// Adds what was last rendered from the frame `inOffset` of the cache on, over the frames that both have.
    virtual void AddCachedPart(AudioBuffer& ioBuffer, unsigned inOffset);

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

    /// Renders a part of a block, or a whole pull, into `outBuffer`, within the send cycle that has started.
    virtual void RenderPart(const TickTime& inStart, AudioBuffer& outBuffer, bool inReverse) = 0;

    /// Where the part that is being rendered lies in its block; the whole block outside `RenderBlock`.
    BlockPart GetPart() const { return mPart; }

    /// Runs the chain over the next `inFrames` of a pass, as over a pull whose clock starts as `inClock`:
    /// whole if no parameter changes in them, and otherwise on the grid.
    template <class Run>
    void RunChain(
        const ChainPass& inPass, const ParameterClock& inClock, unsigned inFrames, bool inReverse, Run inRun)
    {
        if (!inPass.HasWork())
            return;
        if (mGrid.GetInterval() == 0 || (!inReverse && mChain.IsSteady(inClock, inFrames))) {
            UpdateParameters(inClock.mTime);
            inRun(inFrames);
            return mGrid.Restart();
        }
        // The clock waits for the block's first update, even if an interval left over from the last block
        // puts that some frames in.
        ParameterClock clock = inClock;
        for (unsigned left = inFrames; left > 0;) {
            if (mGrid.GetPhase() == 0) {
                UpdateParameters(clock.mTime);
                clock.Advance(mGrid.GetInterval());
            }
            const unsigned frames = mGrid.TakeRun(left);
            inRun(frames);
            left -= frames;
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

    /// Renders into the cache over `inFrames`, or silences it if they do not fit.
    template <class Render>
    void RenderIntoCache(unsigned inFrames, Render inRender);

    SharedValue mMute;
    AudioBuffer mCache{SampleLoops::kCacheLineAlignment};
    BlockPart mPart; ///< of `RenderBlock`, that is being rendered
};

} // namespace Cx
