#pragma once

#include "Support/Signals.h"

#include <Cantrix/Cantrix.h>

#include <map>
#include <ostream>

namespace kelomediatypes {

inline void PrintTo(TickTime inTime, std::ostream* ioStream)
{
    *ioStream << "frame " << inTime / Cx::Testing::Frames(1);
}

} // namespace kelomediatypes

/// The objects that a host implements, written to be watched. None of them allocates during a pull.
namespace Cx::Testing {

constexpr std::int64_t ToFrame(TickTime inTime)
{
    return inTime.ToFrame64(kRate);
}

/// A record of the first so many calls.
template <class Entry>
class Log {
public:
    Log() { mEntries.reserve(kCapacity); }

    void Add(const Entry& inEntry)
    {
        if (mEntries.size() < kCapacity)
            mEntries.push_back(inEntry);
    }

    /// What was recorded since the last time.
    std::vector<Entry> Take()
    {
        std::vector<Entry> entries = mEntries;
        mEntries.clear();
        return entries;
    }

private:
    static constexpr std::size_t kCapacity = 128;
    std::vector<Entry> mEntries;
};

/// A first frame, and a number of frames.
using Span = std::pair<std::int64_t, std::int64_t>;
using Spans = std::vector<Span>;

struct Key final : Brel::Implements<Key, Brel::BrelUnknown> {};

/// Media of so many channels. It writes those that the buffer has too, and leaves any others alone.
struct Media {
    void Read(TickTime inStart, AudioBuffer& outBuffer);

    Signal mSignal = Position;
    unsigned mNumChannels = 2;
    Log<Span> mReads = {};
    Log<Span> mPrefetches = {};
};

struct Source final
    : Brel::Implements<Source, IBufferedAudioSource>
    , Media {
    explicit Source(unsigned inNumChannels = 2, Signal inSignal = Position)
        : Media{std::move(inSignal), inNumChannels}
    {
    }

    void Prefetch(const TickTime* inStart, unsigned inFrames) override
    {
        mPrefetches.Add({ToFrame(*inStart), inFrames});
    }
    void ReadAudio(const TickTime* inStart, AudioBuffer& outBuffer, bool inWait) override;

    bool mWasAskedToWait = false;
};

/// A stream with all three interfaces. `mReads` has its blocking reads and its others alike.
struct Stream final
    : Brel::Implements<Stream, IAudioSource, IAsyncAudioSource, IAudioSourceAvailability>
    , Media {
    explicit Stream(unsigned inNumChannels = 2, Signal inSignal = Position)
        : Media{std::move(inSignal), inNumChannels}
    {
    }

    unsigned GetNumChannels() override { return mNumChannels; }
    AudioChannelLayout GetChannelLayout() override;
    std::shared_ptr<void> ReadAudio(AudioBuffer& outBuffer, const TickTime& inStart, bool) override;
    void Prefetch(const TickTime* inStart, unsigned inFrames) override
    {
        mOnPrefetch({ToFrame(*inStart), inFrames});
    }
    void ReadAudio(const TickTime& inStart, AudioBuffer& outBuffer) override { Read(inStart, outBuffer); }
    bool IsComplete(bool) override { return mIsComplete || mAvailableEnd == kTime_Max; }
    TickTime GetAvailableEnd() override { return mAvailableEnd; }

    std::function<void(Span)> mOnPrefetch = [](Span) {}; ///< may run on the prefetch worker
    TickTime mAvailableEnd = kTime_Max;
    bool mIsComplete = false; ///< whatever the available end says
    int mBlockingReads = 0;
};

/// Values by the frame from which they hold; the first one holds before it too. A switch is set if it is not
/// 0.
using Keyframes = std::map<std::int64_t, float>;

struct Param final : Brel::Implements<Param, IRenderableAudioComponentParam> {
    explicit Param(Keyframes inKeyframes)
        : mKeyframes(std::move(inKeyframes))
    {
    }

    InterfaceRef<IRenderableAudioComponentParam> Clone(bool inForContext) override;
    void Setup(unsigned inInterval, const FrameRate&, bool inFlag) override
    {
        mSetups.emplace_back(inInterval, inFlag);
    }
    void Evaluate(
        const TickTime& inTime, Vq::KeyframeCacheBase* ioCache, Vq::KeyframeBase* outKeyframe) override;
    TickTime GetNextKeyframeTime(const TickTime& inTime, Vq::KeyframeCacheBase*) override;
    bool IsLive() override { return mIsLive; }
    void AttachControl(Brel::ObjectPtr<Vq::ParamValue<float>> inControl, bool) override
    {
        mControl = inControl;
    }
    void Detach() override { ++mDetaches; }

    Keyframes mKeyframes;
    Brel::ObjectPtr<Vq::ParamValue<float>> mControl; ///< is set at every evaluation
    bool mIsLive = true;
    bool mIsCloneForContext = false;
    std::vector<InterfaceRef<Param>> mClones;
    std::vector<std::pair<unsigned, bool>> mSetups;
    Log<std::int64_t> mEvaluations;
    int mDetaches = 0;
};

InterfaceRef<Param> Fixed(float inValue);
InterfaceRef<Param> Automated(Keyframes inKeyframes);

/// Multiplies by its parameter 0, and delays by its latency, which makes it stateful. A low-pass after the delay,
/// `y += k * (x - y)` in each channel, gives it history beyond a delay: what it gives at a frame then depends on
/// every frame that it was fed before, in order.
struct Effect final : Brel::Implements<Effect, IAudioFilter> {
    explicit Effect(float inGain = 1.0f, int inLatency = 0, float inLowPass = 0.0f)
        : mGain(inGain)
        , mLatency(inLatency)
        , mLowPass(inLowPass)
    {
    }

    void SetParameter(unsigned inIndex, float inValue) override
    {
        (inIndex == 0 ? mGain : mOtherParameter) = inValue;
    }
    float GetParameter(unsigned inIndex) override { return inIndex == 0 ? mGain : mOtherParameter; }
    std::u16string GetParameterText(unsigned) override { return u"loud"; }
    int GetLatency() override { return mLatency; }
    InterfaceRef<IAudioFilter> Clone() override;
    bool IsStateful() override { return mLatency > 0 || mLowPass != 0.0f; }
    void PrepareToProcess(unsigned inMaxFrames, const FrameRate&, std::uint64_t inNumChannels) override;
    void ProcessAudioData(AudioBuffer& ioBuffer) override;
    void EndProcessing() override { --mPreparations; }
    unsigned GetNumChannels() override { return mHistory.GetNumChannels(); }

    float mGain;
    float mOtherParameter = 0.0f;
    int mLatency;
    float mLowPass; ///< k, or 0 for no low-pass
    AudioDelayBuffer mHistory;
    std::vector<float> mLowPassOutputs; ///< y, of each channel
    int mPreparations = 0;              ///< that have not been ended
    Log<unsigned> mBlocks;
    std::function<void(AudioBuffer&)> mOnBlock = [](AudioBuffer&) {}; ///< sees the input, in clones too
};

/// Remembers the peak that it has seen, or NaN for ever once it has seen one.
struct Meter final : Brel::Implements<Meter, IAudioMeterSetter> {
    void SetMeterTime(const TickTime& inTime) override { mTime = inTime; }
    void MeterAudioData(AudioBuffer& inBuffer) override;
    void EndMetering() override { ++mEnds; }

    TickTime mTime = kelomediatypes::kTime_Invalid;
    float mPeak = 0.0f;
    Log<unsigned> mBlocks;
    int mEnds = 0;
};

struct LinearFade final : Brel::Implements<LinearFade, IAudioTransition> {
    void GetGains(float inProgress, float* outOutgoingGain, float* outIncomingGain) override
    {
        *outOutgoingGain = 1.0f - inProgress;
        *outIncomingGain = inProgress;
    }
};

struct TimeShift final : Brel::Implements<TimeShift, Vq::ITimeTransform> {
    explicit TimeShift(TickTime inShift = kTime_Zero)
        : mShift(inShift)
    {
    }

    TickTime TransformTime(const TickTime& inTime, int) override { return inTime + mShift; }

    TickTime mShift;
};

} // namespace Cx::Testing
