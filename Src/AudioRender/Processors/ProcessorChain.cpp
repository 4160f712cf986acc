/*
 * Builds, clones and queries the stages and the panner that a block is run through. The
 * constructor looks up the parameter owner and the send of each processor once, so the later loops
 * only test pointers for null. UpdateProcessors leaves the panner alone, so the owner updates that
 * by a call of its own.
 */
#include "AudioRender/Processors/ProcessorChain.h"

#include <algorithm>

namespace Cx {

ProcessorChain::ProcessorChain(
    const AudioProcessorList& inProcessors, const InterfaceRef<IAudioPanProcessor>& inPanner)
    : mPanner(inPanner)
{
    for (const auto& processor : inProcessors)
        mStages.push_back({processor, Brel::Find<ParameterOwnerMixin>(processor),
            Brel::Find<AudioSendRenderer>(processor)});
}

ProcessorChain ProcessorChain::Clone(const AudioRenderContextClient& inOwner) const
{
    const FrameRate rate = inOwner.GetFrameRate();
    // The constructor looks up parameters and sends anew, so the copy's stages point into the
    // clones. The order is kept, and so the k-th send stays the k-th.
    AudioProcessorList clones;
    for (const Stage& stage : mStages)
        clones.push_back(
            stage.mProcessor->Clone(rate, inOwner.GetMaxBufferSize(), inOwner.GetParameterBlockSize()));
    return {clones, mPanner->Clone(rate, inOwner.GetParameterBlockSize())};
}

bool ProcessorChain::IsStateful() const
{
    return std::ranges::any_of(mStages, [](const Stage& inStage) { return inStage.mProcessor->IsStateful(); })
        || mPanner->IsStateful();
}

bool ProcessorChain::KeepsHistory() const
{
    return std::ranges::any_of(mStages, [](const Stage& inStage) {
        return inStage.mProcessor && inStage.mProcessor->IsStateful();
    }) || (mPanner.Get() && mPanner->IsStateful());
}

void ProcessorChain::CollectProcessorParameters(LiveAudioParameterMap& ioParameters) const
{
    for (const Stage& stage : mStages)
        CollectLiveParametersOf(stage.mProcessor, ioParameters);
}

void ProcessorChain::CollectPannerParameters(LiveAudioParameterMap& ioParameters) const
{
    CollectLiveParametersOf(mPanner.Get(), ioParameters);
}

std::size_t ProcessorChain::CountSends() const
{
    // The member pointer serves as the predicate: a stage counts if its mSend is not null.
    return static_cast<std::size_t>(std::ranges::count_if(mStages, &Stage::mSend));
}

void ProcessorChain::StartSendCycles() const
{
    for (const Stage& stage : mStages) {
        if (stage.mSend)
            stage.mSend->StartCycle();
    }
}

bool ProcessorChain::IsSteady(const ParameterClock& inClock, unsigned inFrames) const
{
    TickTime next = kTime_Max;
    const auto ask = [&](const ParameterOwnerMixin* inParameters) {
        if (inParameters)
            next = std::min(next, inParameters->GetNextParameterChangeTime(inClock.mTime));
    };
    for (const Stage& stage : mStages)
        ask(stage.mParameters);
    ask(mPanner.GetParameters());
    // The comparison is strict, so a change right at the end makes the stretch unsteady: if the
    // next one is 512 frames away, 511 frames are steady and 512 are not. Without any parameters,
    // next stays at kTime_Max.
    return inClock.mTime.AddFrames(inFrames, inClock.mRate) < next;
}

void ProcessorChain::UpdateProcessors(TickTime inTime) const
{
    for (const Stage& stage : mStages) {
        if (stage.mParameters)
            stage.mParameters->UpdateParameterValues(inTime);
    }
}

} // namespace Cx
