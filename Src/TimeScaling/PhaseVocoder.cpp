/*
 * Stretches a stream grain by grain. `Process` copies input into each channel's ring until the
 * next grain is complete; `RunGrain` then transforms it, scales its phases, transforms it back,
 * adds it to the overlap ring and moves the finished output to a FIFO, from which `Deliver` fills
 * the caller's buffer. `mTaken`, `mCompleted`, `mQueued` and `mDelivered` are stream positions
 * shared by the channels, so each moves on only after the last channel is done.
 */
#include "TimeScaling/PhaseVocoder.h"

#include "SampleBuffers/SampleLoops.h"
#include "TimeScaling/SharedTable.h"

#include <algorithm>
#include <cmath>

namespace Cx {
namespace {

/// One wild sample would otherwise stay in the phases and the levels for ever.
void CopySane(const float* inSamples, float* __restrict outSamples, int inFrames)
{
    constexpr float kLargestSample = 1e9f;
    // A NaN fails the comparison and becomes 0, as an infinity does. With the test turned round, a
    // NaN would pass.
    for (int i = 0; i < inFrames; ++i)
        outSamples[i] = std::abs(inSamples[i]) <= kLargestSample ? inSamples[i] : 0.0f;
}

/// Resamples one period to a shorter one by linear interpolation.
void Shrink(const float* inSamples, int inSize, float* outSamples, int inShrunkSize)
{
    if (inShrunkSize == inSize)
        return SampleLoops::Copy(inSamples, outSamples, inSize);

    // With 8 samples shrunk to 6 the step is 1.33: output 1 lies a third of the way from sample 1
    // to 2, and output 5, at 6.67, between 6 and 7.
    const float step = static_cast<float>(inSize) / inShrunkSize;
    float position = 0.0f;
    for (int i = 0; i < inShrunkSize; ++i, position += step) {
        // Over a long period the position drifts, and can pass the end.
        const int index = std::min(static_cast<int>(position), inSize - 2);
        const float fraction = std::min(position - index, 1.0f);
        outSamples[i] = (inSamples[index + 1] - inSamples[index]) * fraction + inSamples[index];
    }
}

// One work space serves both transforms, the phases and a grain's finished output in turn, so it
// takes the largest size.
std::size_t GetWorkSize(const VocoderGeometry& inGeometry)
{
    const std::size_t transform
        = FftPlan::GetWorkSize(std::max(inGeometry.mFftSize, inGeometry.mSynthesisFftSize));
    return std::max<std::size_t>(transform, inGeometry.mSynthesisAdvance);
}

} // namespace

// The FIFO has room for an advance beyond its capacity, because a grain's output is written before
// `Process` trims the queue.
PhaseVocoder::Channel::Channel(const VocoderGeometry& inGeometry, double inFramesPerSecond)
    : mInput(inGeometry.mWindowLength + 1)
    , mPhases(inGeometry)
    // The output is taken less than a hop and an advance behind the start of the newest grain.
    , mOverlap(inGeometry.mWindowLength + inGeometry.mSynthesisHop + inGeometry.mSynthesisAdvance)
    , mLevel(inFramesPerSecond, static_cast<double>(inGeometry.mRatio) / inGeometry.mFrequencyScale)
    , mFifo(inGeometry.GetFifoCapacity() + inGeometry.mSynthesisAdvance)
{
}

// The grains, the spectrum and the work space serve the channels in turn; what must last from
// grain to grain belongs in `Channel`.
PhaseVocoder::PhaseVocoder(
    const VocoderGeometry& inGeometry, double inFramesPerSecond, unsigned inNumChannels)
    : mGeometry(inGeometry)
    , mWindows(GetSharedTable<VocoderWindows>(
          mGeometry.mWindowLength, mGeometry.mFftSize, mGeometry.mSynthesisAdvance))
    , mAnalysisPlan(GetSharedTable<FftPlan>(mGeometry.mFftSize))
    , mSynthesisPlan(GetSharedTable<FftPlan>(mGeometry.mSynthesisFftSize))
    , mAnalysisGrain(mGeometry.mFftSize)
    , mSynthesisGrain(mGeometry.mSynthesisSize)
    , mSynthesisSpectrum(mGeometry.mSynthesisFftSize)
    , mWork(GetWorkSize(mGeometry))
{
    mChannels.reserve(inNumChannels);
    for (unsigned channel = 0; channel < inNumChannels; ++channel)
        mChannels.emplace_back(mGeometry, inFramesPerSecond);
}

std::int64_t PhaseVocoder::GetOutputFor(std::int64_t inInputFrames) const
{
    return GetHeldFrames() + mGeometry.GetOutputFor(mTaken + inInputFrames, mGrain);
}

std::int64_t PhaseVocoder::GetInputFor(std::int64_t inOutputFrames) const
{
    // The geometry answers with a stream position. If that is 5000 and 6000 frames are taken, the
    // need is 0; at 7000 it is 1000.
    return std::max(mGeometry.GetInputFor(inOutputFrames - GetHeldFrames(), mGrain), mTaken) - mTaken;
}

unsigned PhaseVocoder::Process(
    const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames)
{
    unsigned written = Deliver(outOutput, 0, inOutputFrames);
    // With output still held the caller's buffer is full, and the input of this call is not read.
    if (GetHeldFrames() > 0)
        return written;

    for (unsigned taken = 0; taken < inInputFrames;) {
        taken += Take(inInput, taken, inInputFrames);
        if (mTaken < mGeometry.GetAnalysisEnd(mGrain))
            break;
        RunGrain();
        written += Deliver(outOutput, written, inOutputFrames);
        // The loop takes input even when the output is full, so the queue has to be trimmed. With
        // a capacity of 100 and 130 frames held, the newest 30 are given up and the next grain
        // writes over them.
        mQueued = std::min(mQueued, mDelivered + mGeometry.GetFifoCapacity());
    }
    return written;
}

/// Takes input until the next grain can be read, and returns how much that was.
unsigned PhaseVocoder::Take(const AudioBuffer& inInput, unsigned inOffset, unsigned inEnd)
{
    const auto frames = static_cast<int>(
        std::min<std::int64_t>(inEnd - inOffset, mGeometry.GetAnalysisEnd(mGrain) - mTaken));
    for (unsigned channel = 0; channel < mChannels.size(); ++channel) {
        const float* samples = inInput[channel] + inOffset;
        mChannels[channel].mInput.Walk(mTaken, frames,
            [=](float* outSlots, int inDone, int inCount) { CopySane(samples + inDone, outSlots, inCount); });
    }
    mTaken += frames;
    return frames;
}

/// Writes as much of the held output as fits, and returns how much that was.
unsigned PhaseVocoder::Deliver(AudioBuffer& outOutput, unsigned inOffset, unsigned inEnd)
{
    const auto frames = static_cast<int>(std::min<std::int64_t>(inEnd - inOffset, GetHeldFrames()));
    if (frames == 0)
        return 0;
    for (unsigned channel = 0; channel < mChannels.size(); ++channel)
        mChannels[channel].mFifo.Read(mDelivered, outOutput[channel] + inOffset, frames);
    mDelivered += frames;
    return frames;
}

void PhaseVocoder::RunGrain()
{
    const int yield = mGeometry.GetYield(mGrain);
    for (Channel& channel : mChannels) {
        // The input is measured first, so the level that `Queue` matches already includes the
        // newest hop.
        MeasureNewInput(channel);
        Analyse(channel);
        Synthesise(channel);
        Queue(channel, yield);
    }
    ++mGrain;
    mCompleted += yield;
    mQueued += yield;
}

void PhaseVocoder::MeasureNewInput(Channel& ioChannel)
{
    // With a hop of 256 and only 100 frames taken, the walk covers those 100 from position 0 and
    // does not start at -156.
    const auto frames = static_cast<int>(std::min<std::int64_t>(mGeometry.mAnalysisHop, mTaken));
    ioChannel.mInput.Walk(mTaken - frames, frames,
        [&](const float* inSamples, int, int inCount) { ioChannel.mLevel.MeasureInput(inSamples, inCount); });
}

/// Leaves the grain's spectrum in `mAnalysisGrain`.
void PhaseVocoder::Analyse(Channel& ioChannel)
{
    // `AddWindowed` adds, so the spectrum left by the last channel or grain has to go first.
    mAnalysisGrain.Clear(0, mGeometry.mFftSize);
    mAnalysisGrain.AddWindowed(ioChannel.mInput, mGeometry.GetAnalysisStart(mGrain),
        mWindows->mAnalysis.Get(), mGeometry.mWindowLength);
    FftRealForward(mAnalysisGrain.GetSlots(), *mAnalysisPlan, mWork.Get());
}

/// Adds the grain that the spectrum stands for to the channel's overlap ring.
void PhaseVocoder::Synthesise(Channel& ioChannel)
{
    float* spectrum = mSynthesisSpectrum.Get();
    // The phase scaler leaves alone the bins that it has no input for, and they still hold samples
    // of the last inverse transform.
    SampleLoops::Clear(spectrum, mGeometry.mSynthesisFftSize);
    ioChannel.mPhases.Process(mAnalysisGrain.GetSlots(), spectrum, mWork.Get());
    FftRealInverse(spectrum, *mSynthesisPlan, mWork.Get());
    Shrink(spectrum, mGeometry.mSynthesisFftSize, mSynthesisGrain.GetSlots(), mGeometry.mSynthesisSize);
    ioChannel.mOverlap.AddWindowed(mSynthesisGrain, mGeometry.GetSynthesisStart(mGrain),
        mWindows->mSynthesis.Get(), mGeometry.mWindowLength);
}

/// Moves the output that the grain has completed to the FIFO.
void PhaseVocoder::Queue(Channel& ioChannel, int inFrames)
{
    ioChannel.mOverlap.Read(mCompleted, mWork.Get(), inFrames);
    // Later grains add to these slots when the ring comes round, so they are zeroed, but only
    // after they are read.
    ioChannel.mOverlap.Clear(mCompleted, inFrames);
    ioChannel.mLevel.MatchOutput(mWork.Get(), inFrames);
    ioChannel.mFifo.Write(mQueued, mWork.Get(), inFrames);
}

} // namespace Cx
