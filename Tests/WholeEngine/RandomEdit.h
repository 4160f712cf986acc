#pragma once

#include "Support/Host.h"
#include "WholeEngine/RandomEditDice.h"

#include <string_view>

namespace Cx::Testing {

/// What a random edit may use only if it is allowed to, because some comparison does not hold with it.
enum Feature : unsigned {
    kAutomation = 1 << 0,
    kFadeCurves = 1 << 1,
    kLooping = 1 << 2,
    kOtherRates = 1 << 3,
    kSurroundDownMixes = 1 << 4, ///< the alignment of a block chooses their weights
    kOpenEnds = 1 << 5,          ///< a track without its last filler, or a stream that is still growing
    kLfeFeeds = 1 << 6,          ///< the filter stands still in a silent block
    kLatency = 1 << 7,           ///< of effects, and compensating delays
    kVarispeed = 1 << 8,         ///< whether a short jump counts as a seek depends on the resampler's phase
    kTimeAlteration = 1 << 9,
    kSharedHistory = 1 << 10, ///< history under a content renderer, or in a sequence that its uses share
    kOffsets = 1 << 11, ///< of items and tracks: they read ahead in the order of play, so behind in reverse
    kNestedFades = 1 << 12, ///< a fade whose side is a fade
    kLowPass = 1 << 13,     ///< of effects, which then hear every frame that they were ever fed, in order
    kNesting = 1 << 14,     ///< a source that streams below another; reverse reads it forwards by blocks
    kCrossfades = 1 << 15,  ///< a fade whose sides are the clips next to it, as a host lays one out
};
using Features = unsigned;

inline constexpr Features kAllFeatures = (kCrossfades << 1) - 1;

/// What makes a pull depend on those before it. The grid of intervals runs on from pull to pull, and
/// decides when automation steps and how the runs of a down-mix are aligned.
inline constexpr Features kHistory = kAutomation | kSurroundDownMixes | kLfeFeeds | kLatency | kVarispeed
    | kTimeAlteration | kSharedHistory | kLowPass;

/// What depends, by design, on where the blocks begin and end. A loop does not: an offset is wrapped at its
/// points frame by frame.
inline constexpr Features kBlockEdges = kAutomation | kFadeCurves | kOtherRates | kSurroundDownMixes
    | kOpenEnds | kLfeFeeds | kVarispeed | kSharedHistory;

/// For each kind of part that was on offer, how often it was built.
using Census = std::map<std::string_view, unsigned>;

/// A valid graph in a context of its own. One recipe always gives the same sound, so two can be compared.
class RandomEdit {
public:
    /// The clips lie about between frame 0 and this one.
    static constexpr int kLength = 400;

    struct Recipe {
        std::uint64_t mSeed;
        Features mAllowed;
        bool mBracketsLevels;
    };

    explicit RandomEdit(const Recipe& inRecipe);

    /// The top sequence. It has not been prerolled, and can still be cloned.
    const Generator& GetTop() const { return mTop; }

    IAudioRenderContext& GetContext() const { return *mHost.mContext; }
    const Prefetcher& GetLoop() const { return mHost.mPrefetcher; }
    const Census& GetCensus() const { return mCensus; }
    Features GetUsedFeatures() const { return mUsed; }

    /// Sets the mutes and the cameras anew.
    void ThrowSwitches(std::uint64_t inSeed);

    /// The highest sample that any meter or effect has seen, or NaN if one of them has seen that.
    float GetPeakSeen() const { return mWatcher->mPeak; }

private:
    template <class Product>
    struct Option {
        std::string_view mName;
        unsigned mWeight; ///< 0 if it is not possible here
        std::function<Product()> mMake;
        Features mNeeded = 0;
    };

    /// A nested sequence that may be used again.
    struct Sequence {
        Unknown mKey;
        unsigned mNumChannels;
        int mIteration;
        Features mNeeded;
    };

    /// A group in the making.
    struct Mixer {
        std::vector<GroupTrack> mTracks;
        std::vector<Unknown> mUnheard; ///< the keys of tracks and sends that no bus has taken yet
        std::vector<Unknown> mHeard;
    };

    // Choosing
    template <class Product>
    Product Choose(const std::vector<Option<Product>>& inOptions);
    bool Sometimes(std::string_view inName, unsigned inOneIn);
    bool Allows(Features inFeatures) const { return (inFeatures & ~mAllowed) == 0; }
    bool Uses(Feature inFeature, unsigned inOneIn);
    bool Uses(Feature inFeature, std::string_view inName, unsigned inOneIn);
    Generator Without(Features inFeatures, const std::function<Generator()>& inBuild);
    Generator Below(const std::function<Generator()>& inBuild);
    unsigned PickWidth();
    unsigned PickWidthFor(unsigned inOutputs);
    Unknown PickKey();
    Switch MakeLiveSwitch(int inValue);

    // Sources; each writes so many channels
    Generator MakeInput(unsigned inChannels);
    Generator MakeSource(unsigned inChannels);
    Generator MakeLeaf(unsigned inChannels);
    Generator MakeContent(unsigned inChannels);
    Generator MakeMulticam(unsigned inChannels);
    Generator MakeClip(unsigned inChannels);
    Generator MakeNestedSequence(unsigned inChannels);
    const Sequence* FindSequence(unsigned inChannels) const;
    Generator UseAgain(const Sequence& inSequence);
    FrameRate PickContentRate();

    // Items
    Generator MakeItem(unsigned inChannels, int inLength);
    Generator MakeRealtimeItem(unsigned inChannels);
    Generator MakeTimeAlteredItem(unsigned inChannels);
    Generator MakeTransition(unsigned inChannels, int inLength);
    ItemOptions MakeItemStages(unsigned inFrom, unsigned inTo);

    // Tracks
    Generator MakeGroup(unsigned inChannels, const Unknown& inKey);
    void AddClipTrack(Mixer& ioMixer, unsigned inOutputs);
    void AddBus(Mixer& ioMixer, unsigned inOutputs, bool inIsMaster);
    void AddTrack(Mixer& ioMixer, unsigned inFrom, unsigned inTo,
        const std::function<Generator(const TrackOptions&)>& inBuild);
    AudioTrackItemList MakeTimeline(unsigned inChannels);
    int AddCrossfade(AudioTrackItemList& ioItems, unsigned inChannels, int inStart);
    std::vector<Unknown> TakeBusInputs(Mixer& ioMixer, unsigned inChannels, bool inTakeAll);
    std::uint32_t PickDelay();

    // Processors and panners
    InterfaceRef<Param> MakeParam(const std::function<float()>& inPickValue);
    InterfaceRef<Param> MakeFraction();
    InterfaceRef<Param> MakeGain();
    InterfaceRef<Param> MakeOffSwitch();
    AudioChannelMatrix MakeMatrix(unsigned inFrom, unsigned inTo);
    Processor MakeProcessor(unsigned inChannels);
    Processor MakeFilter(unsigned inChannels);
    Processor MakeSend(unsigned inChannels, const Unknown& inKey);
    Panner MakePanner(unsigned inFrom, unsigned inTo);
    AudioParameterList MakeSurroundPosition();

    Dice mDice;
    Features mAllowed;
    Features mUsed = 0;
    bool mBracketsLevels;
    Census mCensus;
    int mSourcesLeft = 12; ///< keeps the graph small: when they are spent, every further source is a leaf
    std::vector<Sequence> mSequences;
    std::vector<Switch> mSwitches;
    InterfaceRef<Meter> mWatcher = Brel::MakeRef<Meter>();
    Host mHost;
    Generator mTop;
};

template <class Product>
Product RandomEdit::Choose(const std::vector<Option<Product>>& inOptions)
{
    std::vector<const Option<Product>*> lots;
    for (const auto& option : inOptions) {
        if (!Allows(option.mNeeded))
            continue;
        mCensus.try_emplace(option.mName);
        lots.insert(lots.end(), option.mWeight, &option);
    }
    const auto& chosen = *lots[mDice.Below(lots.size())];
    ++mCensus[chosen.mName];
    mUsed |= chosen.mNeeded;
    return chosen.mMake();
}

} // namespace Cx::Testing
