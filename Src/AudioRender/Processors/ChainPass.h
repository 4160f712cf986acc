#pragma once

#include "AudioRender/Processors/ProcessorChain.h"
#include "SampleBuffers/BufferOperations.h"

namespace Cx {

/// One block on its way through a chain. The owner renders into `GetSignal`, and then calls `Run` for each
/// stretch over which the parameters are held.
///
///     signal (scratch)  --processors, in place-->  --panner-->  output
///
/// If the panner passes through and the output is wide enough, the signal is the output itself.
class ChainPass {
public:
    /// Whether the output has the panner's channels. If not, it is reported and silenced.
    static bool AcceptsOutput(const ProcessorChain& inChain, AudioBuffer& outBuffer)
    {
        const PannerSlot& panner = inChain.GetPanner();
        panner.Require();
        if (KELO_EXPECTS(outBuffer.GetNumChannels() >= panner.GetNumOutputChannels()))
            return true;
        outBuffer.Zero();
        return false;
    }

    /// The processors will see `inNumChannels`, which the scratch buffer has at least.
    ChainPass(const ProcessorChain& inChain, unsigned inNumChannels, TempBufferSlot inScratch,
        AudioBuffer& outBuffer)
        : mChain(inChain)
        , mNumChannels(inNumChannels)
        , mOutput(outBuffer)
        , mScratch(inChain.GetPanner().IsPassThrough() && outBuffer.GetNumChannels() >= inNumChannels
                  ? StackAudioBufferLease()
                  : StackAudioBufferLease(*inScratch, outBuffer.GetBufferSize()))
    {
        if (mScratch)
            ZeroChannelsFrom(inChain.GetPanner().GetNumOutputChannels(), outBuffer);
        else
            outBuffer.Zero();
    }

    /// Silent to begin with.
    AudioBuffer& GetSignal() const { return mScratch ? mScratch.GetBuffer() : mOutput; }

    /// If not, the output is complete once the signal is rendered.
    bool HasWork() const { return mScratch || mChain.HasProcessors(); }

    unsigned GetFramesLeft() const { return mOutput.GetBufferSize() - mFramesDone; }

    /// Processes and pans the next `inFrames`. See `ProcessorChain::Process` for `inFeedSend`.
    template <class FeedSend>
    void Run(unsigned inFrames, FeedSend inFeedSend)
    {
        WithStretch(GetSignal(), mNumChannels, mFramesDone, inFrames, [&](AudioBuffer& ioSignal) {
            mChain.Process(ioSignal, inFeedSend);
            if (mScratch)
                Pan(ioSignal);
        });
        mFramesDone += inFrames;
    }

    void Run(unsigned inFrames)
    {
        Run(inFrames, [](std::size_t, AudioBuffer& ioSignal) -> AudioBuffer& { return ioSignal; });
    }

private:
    void Pan(const AudioBuffer& inSignal) const
    {
        const PannerSlot& panner = mChain.GetPanner();
        const unsigned channels
            = panner.IsPassThrough() ? mOutput.GetNumChannels() : panner.GetNumOutputChannels();
        WithStretch(mOutput, channels, mFramesDone, inSignal.GetBufferSize(), [&](AudioBuffer& outPanned) {
            if (panner.IsPassThrough())
                outPanned.CopyFrom(inSignal);
            else
                panner->ProcessAudioData(inSignal, outPanned);
        });
    }

    const ProcessorChain& mChain;
    const unsigned mNumChannels;
    AudioBuffer& mOutput;
    const StackAudioBufferLease mScratch;
    unsigned mFramesDone = 0;
};

} // namespace Cx
