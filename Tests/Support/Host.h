#pragma once

#include "Support/HostObjects.h"

#include <concepts>

namespace Cx::Testing {

using Generator = InterfaceRef<IAudioGenerator>;
using Processor = InterfaceRef<IAudioProcessor>;
using Panner = InterfaceRef<IAudioPanProcessor>;
using Item = InterfaceRef<IAudioTrackRenderableItem>;
using Unknown = InterfaceRef<Brel::BrelUnknown>;
using Switch = Brel::ObjectPtr<Brel::AtomicValue>;

/// The standard layout of so many channels.
AudioChannelLayout Layout(unsigned inNumChannels);

Switch MakeSwitch(int inValue = 0);

struct Refusal : std::runtime_error {
    explicit Refusal(Result inResult)
        : runtime_error("The factory returned " + std::to_string(inResult))
        , mResult(inResult)
    {
    }

    Result mResult;
};

/// Calls a factory function with its out-parameter added, and gives the object or throws `Refusal`.
template <class Interface, class Factory, class... Arguments>
InterfaceRef<Interface> Create(Factory inFactory, const Arguments&... inArguments)
{
    InterfaceRef<Interface> object;
    if (const Result result = inFactory(inArguments..., &object); result != kResult_Success)
        throw Refusal(result);
    return object;
}

/// An offset in frames, which may hold a fraction of one.
struct Offset {
    template <std::integral Count>
    constexpr Offset(Count inFrames)
        : mTime(Frames(inFrames))
    {
    }
    constexpr Offset(double inFrames)
        : mTime(Frames(1) * inFrames)
    {
    }

    TickTime mTime;
};

struct HostOptions {
    unsigned mMaxBlock = 64;
    bool mRealtime = true;
    unsigned mInterval = 16;
    std::int64_t mStartFrame = 0;
};

struct ItemOptions {
    AudioProcessorList mEffects = {};
    Panner mPanner = {}; ///< by default, one that passes the source's layout through
    double mSpeed = 1.0;
    Offset mOffset = 0;
    InterfaceRef<Vq::ITimeTransform> mTransform = Brel::MakeRef<TimeShift>();
};

struct TimeAlteration {
    double mTimeScalerSpeed = 0.0; ///< 0 for no time scaler
    double mAutomationSpeed = 0.0; ///< without the time scaler; 0 for the speed
    bool mReversed = false;
    std::int64_t mClipEnd = 0;
};

struct TrackOptions {
    AudioProcessorList mProcessors = {};
    Panner mPanner = {}; ///< by default, one that passes the layout through
    unsigned mNumChannels = 2;
    Unknown mKey = {};
    Switch mMute = MakeSwitch();
};

/// A track as its group sees it.
struct GroupTrack {
    Generator mTrack;
    std::vector<std::uint32_t> mDelays = {0}; ///< for each send, and for the output
    Offset mOffset = 0;
};

/// The one host of all tests: a render context, and short ways to build in it at `kRate`. Times are frames.
class Host {
public:
    static constexpr std::int64_t kMeterFrame = 77;

    explicit Host(HostOptions inOptions = {});
    ~Host() { mContext->ReleaseConstructor(); }

    /// Calls a factory function that starts with the context and the rate.
    template <class Interface = IAudioGenerator, class Factory, class... Arguments>
    InterfaceRef<Interface> Build(Factory inFactory, const Arguments&... inArguments)
    {
        return Create<Interface>(inFactory, mContext, kRate, inArguments...);
    }

    /// Builds one construction level, or one iteration, further down.
    Generator Below(const std::function<Generator()>& inBuild);
    Generator Nested(const std::function<Generator()>& inBuild);

    Generator Play(
        const InterfaceRef<Source>& inSource, int inChannel = kAllChannels, const Unknown& inKey = {});
    Generator Play(
        const InterfaceRef<Stream>& inStream, int inChannel = kAllChannels, const Unknown& inKey = {});
    Generator Play(unsigned inNumChannels = 2, Signal inSignal = Position);

    Processor Fader(const AudioParameterList& inParams);
    Processor Filter(const InterfaceRef<IAudioFilter>& inEffect, const AudioParameterList& inParams = {},
        unsigned inNumChannels = 2);
    Processor Tap(const InterfaceRef<Meter>& inMeter);
    Processor Send(
        const Unknown& inKey, const AudioParameterList& inParams = {}, const Panner& inPanner = {});
    Processor Matrix(const AudioChannelMatrix& inMatrix);

    Panner PassThrough(unsigned inNumChannels = 2);
    Panner Pan(PanProcessorType inType, const AudioParameterList& inParams = {});
    Panner Route(PanProcessorType inType, int inNumChannels, const AudioChannelMatrix& inMatrix,
        const AudioParameterList& inParams = {});

    /// The panner that only copies, between the standard layouts of so many channels.
    Panner Convert(unsigned inFrom, unsigned inTo, const AudioChannelMatrix& inMatrix = {},
        const AudioParameterList& inParams = {});

    Generator RealtimeItem(const Generator& inSource, const ItemOptions& inOptions = {});
    Generator TimeAlteredItem(
        const Generator& inSource, const ItemOptions& inOptions, const TimeAlteration& inAlteration = {});

    /// A track of exactly these items.
    Generator BareTrack(const AudioTrackItemList& inItems, const TrackOptions& inOptions = {});

    /// A track of these items, with fillers before and after them.
    Generator ClipTrack(AudioTrackItemList inItems, const TrackOptions& inOptions = {});

    /// A track that plays a generator from frame 0 on.
    Generator ClipTrack(const Generator& inClip, const TrackOptions& inOptions = {});

    Generator Inlet(const std::vector<Unknown>& inInputs, unsigned inNumChannels = 2);
    Generator MixTrack(const Generator& inInput, const TrackOptions& inOptions = {});

    /// A mix track over an inlet.
    Generator Bus(const std::vector<Unknown>& inInputs, const TrackOptions& inOptions = {});

    Generator Group(
        const std::vector<GroupTrack>& inTracks, unsigned inNumChannels = 2, const Unknown& inKey = {});
    Generator GroupAgain(const Unknown& inKey);

    Prefetcher mPrefetcher;
    InterfaceRef<IAudioRenderContext> mContext;
};

/// Places an item so that its own frame 0 is at `inOrigin`.
Item Place(const Generator& inItem, std::int64_t inStart, std::int64_t inEnd, std::int64_t inOrigin = 0);

struct PullOptions {
    unsigned mNumChannels = 0; ///< by default, those that the generator outputs
    bool mReverse = false;

    /// The sizes of the blocks, over and over; by default there is one block. In reverse the latest is first.
    std::vector<unsigned> mBlocks = {};
};

/// Pulls a span, and joins the blocks in the order in which they are played. Each block goes into a buffer of
/// NaN. The test fails if anything is written beyond it, or if a flagged channel is not silent.
/// A channel of the result is flagged if it was in every block.
AudioBuffer Pull(
    const Generator& inGenerator, TickTime inStart, unsigned inFrames, const PullOptions& inOptions = {});
AudioBuffer Pull(
    const Generator& inGenerator, std::int64_t inStart, unsigned inFrames, const PullOptions& inOptions = {});

/// What a buffer holds that was pulled from `inStart` on, forwards or in reverse.
Signal From(std::int64_t inStart, Signal inSignal = Position);
Signal BackFrom(std::int64_t inEnd, Signal inSignal = Position);

/// The signal as a source plays it: silent before frame 0.
Signal Started(Signal inSignal = Position);
Signal Scaled(float inGain, Signal inSignal = Position);

} // namespace Cx::Testing
