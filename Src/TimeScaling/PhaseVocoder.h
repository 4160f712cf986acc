#pragma once

#include <Cantrix/AudioBuffer.h>

#include "TimeScaling/LevelMatcher.h"
#include "TimeScaling/PhaseScaler.h"
#include "TimeScaling/RealFft.h"
#include "TimeScaling/SampleRing.h"
#include "TimeScaling/VocoderGeometry.h"
#include "TimeScaling/VocoderWindows.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Cx {

/// One stream of time-scaled sound. Whenever another hop of input has come, each channel runs one grain:
///
///     input ring -> window, fold -> FFT -> scale phases -> inverse FFT -> window, add -> overlap ring
///
/// What that completes in the overlap ring is matched in level and waits in a FIFO until it is asked for.
/// All work is done by the grain, so the sound does not depend on how the stream is cut into calls.
class PhaseVocoder {
public:
    /// Throws `std::bad_alloc` if there is no memory. Nothing else allocates.
    PhaseVocoder(const VocoderGeometry& inGeometry, double inFramesPerSecond, unsigned inNumChannels);

    std::int64_t GetHeldFrames() const { return mQueued - mDelivered; }

    /// The output, with what is held, that exactly this much more input makes ready.
    std::int64_t GetOutputFor(std::int64_t inInputFrames) const;

    /// The least further input that makes this much output ready.
    std::int64_t GetInputFor(std::int64_t inOutputFrames) const;

    /// As `IAudioTimeScaler::Process`.
    unsigned Process(
        const AudioBuffer& inInput, AudioBuffer& outOutput, unsigned inInputFrames, unsigned inOutputFrames);

private:
    struct Channel {
        Channel(const VocoderGeometry& inGeometry, double inFramesPerSecond);

        SampleRing mInput;
        PhaseScaler mPhases;
        SampleRing mOverlap;
        LevelMatcher mLevel;
        SampleRing mFifo;
    };

    unsigned Take(const AudioBuffer& inInput, unsigned inOffset, unsigned inEnd);
    unsigned Deliver(AudioBuffer& outOutput, unsigned inOffset, unsigned inEnd);

    void RunGrain();
    void MeasureNewInput(Channel& ioChannel);
    void Analyse(Channel& ioChannel);
    void Synthesise(Channel& ioChannel);
    void Queue(Channel& ioChannel, int inFrames);

    VocoderGeometry mGeometry;
    std::shared_ptr<const VocoderWindows> mWindows;
    std::shared_ptr<const FftPlan> mAnalysisPlan;
    std::shared_ptr<const FftPlan> mSynthesisPlan;
    std::vector<Channel> mChannels;

    // The channels use these in turn.
    SampleRing mAnalysisGrain;
    SampleRing mSynthesisGrain;
    DspArray<float> mSynthesisSpectrum;
    DspArray<float> mWork;

    // Counts since the start, and so the next times in the rings.
    std::int64_t mTaken = 0;
    std::int64_t mGrain = 0;
    std::int64_t mCompleted = 0;
    std::int64_t mQueued = 0;
    std::int64_t mDelivered = 0;
};

} // namespace Cx
