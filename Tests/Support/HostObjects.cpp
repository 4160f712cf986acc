/*
 * Implements the longer methods of the objects that tests hand to the library and inspect
 * afterwards. Reads, evaluations and blocks are logged in frames as the work is done. Audio reads
 * go through Media, which fills the buffer from a Signal, while Param answers from its keyframe
 * map and Effect changes a block in place. Effect has to be prepared first, since its history is
 * sized there.
 */
#include "Support/HostObjects.h"

#include "Support/Host.h"

#include <cmath>

namespace Cx::Testing {

void Media::Read(TickTime inStart, AudioBuffer& outBuffer)
{
    mReads.Add({ToFrame(inStart), outBuffer.GetBufferSize()});
    AudioSubBuffer own(std::min(mNumChannels, outBuffer.GetNumChannels()), outBuffer);
    Fill(own, mSignal, ToFrame(inStart));
}

void Source::ReadAudio(const TickTime* inStart, AudioBuffer& outBuffer, bool inWait)
{
    mWasAskedToWait = inWait;
    Read(*inStart, outBuffer);
}

AudioChannelLayout Stream::GetChannelLayout()
{
    return Layout(mNumChannels);
}

std::shared_ptr<void> Stream::ReadAudio(AudioBuffer& outBuffer, const TickTime& inStart, bool)
{
    ++mBlockingReads;
    Read(inStart, outBuffer);
    return nullptr;
}

InterfaceRef<IRenderableAudioComponentParam> Param::Clone(bool inForContext)
{
    // The clone gets its own copy of the keyframes and starts with empty logs. mClones keeps a
    // reference, so a test can still look at it after the caller has let go.
    mClones.push_back(Automated(mKeyframes));
    mClones.back()->mIsCloneForContext = inForContext;
    return mClones.back();
}

void Param::Evaluate(const TickTime& inTime, Vq::KeyframeCacheBase* ioCache, Vq::KeyframeBase* outKeyframe)
{
    mEvaluations.Add(ToFrame(inTime));
    // With keyframes at 0 and 10, frame 9 finds 10 and steps back to 0, while frame 10 already has
    // the value at 10. The map must not be empty, because some entry is read in either case.
    const auto next = mKeyframes.upper_bound(ToFrame(inTime));
    const float value = (next == mKeyframes.begin() ? next : std::prev(next))->second;
    if (mControl)
        mControl->Set(value);

    // The casts throw unless the cache and the keyframe are of one kind.
    if (dynamic_cast<Vq::KeyframeCache<Vq::Keyframe<bool>>*>(ioCache))
        dynamic_cast<Vq::Keyframe<bool>&>(*outKeyframe).SetValue(value != 0.0f);
    else
        dynamic_cast<Vq::Keyframe<float>&>(*outKeyframe).SetValue(value);
}

TickTime Param::GetNextKeyframeTime(const TickTime& inTime, Vq::KeyframeCacheBase*)
{
    // The first value holds before its keyframe too, so the first change is at the second one:
    // with keyframes at 10 and 20, frame 0 is raised to 10 and the answer is 20.
    const auto next = mKeyframes.upper_bound(std::max(ToFrame(inTime), mKeyframes.begin()->first));
    return next == mKeyframes.end() ? kTime_Max : Frames(next->first);
}

InterfaceRef<Param> Fixed(float inValue)
{
    return Automated({{0, inValue}});
}

InterfaceRef<Param> Automated(Keyframes inKeyframes)
{
    return Brel::MakeRef<Param>(std::move(inKeyframes));
}

InterfaceRef<IAudioFilter> Effect::Clone()
{
    const auto clone = Brel::MakeRef<Effect>(mGain, mLatency, mLowPass);
    clone->mOnBlock = mOnBlock;
    return clone;
}

void Effect::PrepareToProcess(unsigned inMaxFrames, const FrameRate&, std::uint64_t inNumChannels)
{
    ++mPreparations;
    mHistory.Init(static_cast<unsigned>(inNumChannels), std::max(mLatency, 0), inMaxFrames);
    mLowPassOutputs.assign(inNumChannels, 0.0f);
}

void Effect::ProcessAudioData(AudioBuffer& ioBuffer)
{
    mBlocks.Add(ioBuffer.GetBufferSize());
    mOnBlock(ioBuffer);
    // The write comes first, because with a latency shorter than the block the end of the output
    // is taken from this same block.
    mHistory.Write(ioBuffer);
    mHistory.Read(ioBuffer);
    for (unsigned channel = 0; channel < ioBuffer.GetNumChannels(); ++channel) {
        // As the delay, the low-pass keeps the channels that it was prepared for, and passes any others.
        const bool lowPasses = mLowPass != 0.0f && channel < mLowPassOutputs.size();
        for (float& sample : std::span(ioBuffer[channel], ioBuffer.GetBufferSize())) {
            if (lowPasses) {
                float& output = mLowPassOutputs[channel];
                // With k at 0.5 and y at 0, the inputs 1 and 1 give 0.5 and 0.75. The gain is
                // applied afterwards and never enters y.
                output += mLowPass * (sample - output);
                sample = output;
            }
            sample *= mGain;
        }
    }
}

void Meter::MeterAudioData(AudioBuffer& inBuffer)
{
    mBlocks.Add(inBuffer.GetBufferSize());
    for (unsigned channel = 0; channel < inBuffer.GetNumChannels(); ++channel) {
        // A comparison with NaN is false, and std::max then returns its first argument, so mPeak
        // has to stand first for a NaN to stay.
        for (const float sample : std::span(inBuffer[channel], inBuffer.GetBufferSize()))
            mPeak = std::isnan(sample) ? sample : std::max(mPeak, std::abs(sample));
    }
}

} // namespace Cx::Testing
