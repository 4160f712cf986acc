/*
 * Builds a random audio graph that can be repeated from the seed in a recipe. The constructor
 * draws the host's settings and perhaps a loop, then MakeGroup builds the top sequence: tracks
 * hold timelines, timelines hold items, items hold sources, and a source may be a whole group
 * again. These draws come from mDice, so their order is part of the result, and a draw that is
 * added, dropped or moved changes what is built after it. mAllowed narrows the choices on the way
 * down, while mUsed and mCensus record what was chosen. ThrowSwitches later changes the mutes and
 * cameras of the finished graph from a seed of its own.
 */
#include "WholeEngine/RandomEdit.h"

#include <algorithm>

namespace Cx::Testing {

using namespace CantrixFactory;

namespace {

// Another nested sequence may start only while the context's iteration is below this, which bounds
// how deep groups lie inside groups.
constexpr int kMaxIteration = 3;

HostOptions PickHostOptions(Dice& ioDice)
{
    // The initializers in braces run in the order written, so the four draws keep a fixed order.
    // As arguments of an ordinary call they would not.
    return {.mMaxBlock = ioDice.Pick({7u, 32u, 64u, 100u, 256u}),
        .mRealtime = ioDice.OneIn(2),
        .mInterval = ioDice.Pick({0u, 5u, 16u, 48u, 300u}),
        .mStartFrame = ioDice.Between(0, 50)};
}

/// Noise that is silent in some stretches of each channel.
Signal Bursts(std::uint64_t inSeed)
{
    return [noise = Noise(inSeed)](unsigned inChannel, std::int64_t inFrame) {
        // One noise value decides for a stretch of 80 frames: frames 80 to 159 all ask for value
        // 1, and are silent if it is below -0.7. Division rounds towards zero, so the stretch
        // around time zero runs from -79 to 79.
        return noise(inChannel, inFrame / 80) < -0.7f ? 0.0f : noise(inChannel, inFrame);
    };
}

/// A transition in which both sides are heard, and nothing moves.
struct Blend final : Brel::Implements<Blend, IAudioTransition> {
    void GetGains(float, float* outOutgoingGain, float* outIncomingGain) override
    {
        *outOutgoingGain = 0.3f;
        *outIncomingGain = 0.7f;
    }
};

} // namespace

// Members are initialized in the order of their declaration, so mDice must stay declared before
// mHost, whose options are drawn from it.
RandomEdit::RandomEdit(const Recipe& inRecipe)
    : mDice(inRecipe.mSeed)
    , mAllowed(inRecipe.mAllowed)
    , mBracketsLevels(inRecipe.mBracketsLevels)
    , mHost(PickHostOptions(mDice))
{
    // Both names are entered, one with 1 and the other with 0, so a census shows the kind of
    // context that was not chosen too.
    mCensus["realtime context"] = GetContext().GetIsRealtime();
    mCensus["export context"] = !GetContext().GetIsRealtime();
    if (Uses(kLooping, 4)) {
        mHost.mPrefetcher.mLoopActive = true;
        mHost.mPrefetcher.mLoopStart = Frames(mDice.Between(0, kLength / 4));
        // The start is at most frame 100 and the end at least frame 200, so a loop is never empty
        // or inverted and spans at least 100 frames.
        mHost.mPrefetcher.mLoopEnd = Frames(mDice.Between(kLength / 2, kLength));
        mHost.mPrefetcher.mLoopDirection = mDice.OneIn(2) ? Prefetcher::kLoopForwards : 0;
    }
    mTop = MakeGroup(PickWidth(), nullptr);
}

// Draws from dice of its own and walks the switches in the order they were made, so two edits from
// one recipe get the same settings from the same seed. Mutes and cameras share the values 0 to 2,
// so a camera index may lie past the end of a short list.
void RandomEdit::ThrowSwitches(std::uint64_t inSeed)
{
    Dice dice(inSeed);
    for (const Switch& value : mSwitches)
        value->Set(dice.OneIn(5) ? dice.Between(1, 2) : 0);
}

// --- Choosing ----------------------------------------------------------------------------------------------

bool RandomEdit::Sometimes(std::string_view inName, unsigned inOneIn)
{
    const bool happens = mDice.OneIn(inOneIn);
    // Adding false still creates the entry, so a part that was offered but never built shows up as
    // 0. The census keeps only a view of the name, so pass a literal or something else that
    // outlives it.
    mCensus[inName] += happens;
    return happens;
}

bool RandomEdit::Uses(Feature inFeature, unsigned inOneIn)
{
    // A feature that is not allowed costs no draw. The same seed with other allowed features
    // therefore leads to a different graph, not to the same one with parts left out.
    const bool uses = Allows(inFeature) && mDice.OneIn(inOneIn);
    if (uses)
        mUsed |= inFeature;
    return uses;
}

bool RandomEdit::Uses(Feature inFeature, std::string_view inName, unsigned inOneIn)
{
    // A feature that is not allowed leaves no census entry either, since Sometimes is not reached.
    const bool uses = Allows(inFeature) && Sometimes(inName, inOneIn);
    if (uses)
        mUsed |= inFeature;
    return uses;
}

Generator RandomEdit::Without(Features inFeatures, const std::function<Generator()>& inBuild)
{
    // Features are only ever taken away, so nested calls add up, and something deep inside cannot
    // regain what an outer call has barred. The old set comes back once inBuild is done.
    const Features allowed = std::exchange(mAllowed, mAllowed & ~inFeatures);
    Generator generator = inBuild();
    mAllowed = allowed;
    return generator;
}

Generator RandomEdit::Below(const std::function<Generator()>& inBuild)
{
    // No dice are thrown for this choice, so bracketing does not itself shift the draws that
    // follow.
    return mBracketsLevels ? mHost.Below(inBuild) : inBuild();
}

unsigned RandomEdit::PickWidth()
{
    // Repeats act as weights: 2 fills four of the twelve places and 32 only one.
    return mDice.Pick({1u, 1u, 1u, 2u, 2u, 2u, 2u, 4u, 6u, 6u, 8u, 32u});
}

/// The width before a panner, which is often the width after it.
unsigned RandomEdit::PickWidthFor(unsigned inOutputs)
{
    return mDice.OneIn(3) ? inOutputs : PickWidth();
}

/// The context holds what has a key.
Unknown RandomEdit::PickKey()
{
    return Sometimes("keyed source", 4) ? Unknown(Brel::MakeRef<Key>()) : nullptr;
}

Switch RandomEdit::MakeLiveSwitch(int inValue)
{
    // The list keeps a handle to each switch that goes into the graph, which is how ThrowSwitches
    // reaches it afterwards.
    return mSwitches.emplace_back(MakeSwitch(inValue));
}

// --- Sources -----------------------------------------------------------------------------------------------

Generator RandomEdit::MakeInput(unsigned inChannels)
{
    return Below([&] { return MakeSource(inChannels); });
}

Generator RandomEdit::MakeSource(unsigned inChannels)
{
    // Each call spends one, leaves included. Starting from 12, the first eleven calls leave
    // something over and are roomy; from the twelfth on, the weights multiplied by this are 0, and
    // only leaves, silence and sequences used again remain.
    const unsigned roomy = --mSourcesLeft > 0;
    const bool canNest = roomy && GetContext().GetIteration() < kMaxIteration;
    const bool canAlterTime = roomy && !GetContext().GetIsRealtime();
    // This points into mSequences, which grows when a nested sequence is made. It stays valid
    // because Choose runs just one of the options, and UseAgain adds no sequence.
    const Sequence* const sequence = FindSequence(inChannels);
    // Choose drops the options whose features are not allowed, then draws by weight among the
    // rest. Leaf and silence need no feature, so there is always something to draw. With room, no
    // known sequence and no time alteration, a leaf has 16 of 33 lots.
    return Choose<Generator>({
        {"leaf", 16, [&] { return MakeLeaf(inChannels); }},
        {"silence", 1, [&] { return Create<IAudioGenerator>(CreateSilentRenderer, Layout(inChannels)); }},
        {"content", 3 * roomy, [&] { return MakeContent(inChannels); }, kNesting},
        {"multicam", 2 * roomy, [&] { return MakeMulticam(inChannels); }, kNesting},
        {"clip", 4 * roomy, [&] { return MakeClip(inChannels); }, kNesting},
        {"item as a source", 2 * roomy, [&] { return MakeRealtimeItem(inChannels); }, kNesting},
        {"nested sequence", 5u * canNest, [&] { return MakeNestedSequence(inChannels); }, kNesting},
        {"sequence used again", sequence ? 12u : 0u, [&] { return UseAgain(*sequence); }, kNesting},
        {"time-altered item", canAlterTime, [&] { return MakeTimeAlteredItem(inChannels); },
            kTimeAlteration | kNesting},
    });
}

Generator RandomEdit::MakeLeaf(unsigned inChannels)
{
    // A mono leaf may be one channel out of a wider source: with a width of 6, the channel is one
    // of 0 to 5.
    const bool picks = inChannels == 1 && Sometimes("picked channel", 2);
    const unsigned width = picks ? PickWidth() : inChannels;
    const int channel = picks ? static_cast<int>(mDice.Below(width)) : kAllChannels;
    const Signal signal = Bursts(mDice.Seed());
    if (Sometimes("stream", 2)) {
        const auto stream = Brel::MakeRef<Stream>(width, signal);
        if (Uses(kOpenEnds, 8))
            stream->mAvailableEnd = Frames(mDice.Between(0, kLength));
        return mHost.Play(stream, channel, PickKey());
    }
    return mHost.Play(Brel::MakeRef<Source>(width, signal), channel, PickKey());
}

FrameRate RandomEdit::PickContentRate()
{
    return Uses(kOtherRates, 3) ? FrameRate::FromFramesPerSecond(mDice.Pick({32000, 44100, 96000})) : kRate;
}

// Unless shared history is granted here, everything that makes a pull depend on earlier ones is
// barred from the content below. Passing 0 bars nothing.
Generator RandomEdit::MakeContent(unsigned inChannels)
{
    // It is its own clone.
    const Generator content
        = Without(Uses(kSharedHistory, 2) ? 0 : kHistory, [&] { return MakeInput(inChannels); });
    const FrameRate rate = PickContentRate();
    // These values are drawn into locals because the order in which call arguments are evaluated
    // is unspecified. At most one draw may stay inside the call itself.
    const bool appliesOffset = mDice.OneIn(2);
    const Unknown key = PickKey();
    return mHost.Build(CreateAudioContentRenderer, rate, content, appliesOffset,
        Frames(mDice.Between(-60, 60)), kTime_Zero, key);
}

Generator RandomEdit::MakeMulticam(unsigned inChannels)
{
    // The first gives the layout, so it cannot be the silent renderer, whose layout changes.
    AudioGeneratorList cameras{Below([&] { return MakeClip(inChannels); })};
    for (int more = mDice.Between(0, 2); more > 0; --more)
        cameras.push_back(MakeInput(inChannels));
    // -1 is the index of no camera. Otherwise the index lies within the list, which has one to
    // three entries.
    const Switch selected = MakeLiveSwitch(mDice.OneIn(8) ? -1 : mDice.Below(cameras.size()));
    const FrameRate rate = PickContentRate();
    const bool appliesOffset = mDice.OneIn(2);
    return mHost.Build(CreateAudioContentMulticamRenderer, rate, cameras, selected, appliesOffset,
        Frames(mDice.Between(-60, 60)), kTime_Zero);
}

Generator RandomEdit::MakeClip(unsigned inChannels)
{
    // The map is in the order of addresses, which must not be heard: no two sources feed one channel, and
    // they share no history.
    const unsigned count = mDice.Between(1, 2);
    AudioClipSourceMap sources;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned width = PickWidthFor(inChannels);
        auto& routes
            = sources[Without(count > 1 ? kSharedHistory : Features(), [&] { return MakeInput(width); })];
        // Channels are dealt out in turn: with six channels and two sources, the first feeds 0, 2
        // and 4, the second 1, 3 and 5. With one channel, a second source stays in the map without
        // a route.
        for (unsigned channel = i; channel < inChannels; channel += count) {
            // About one channel in eight is left without a source.
            if (!mDice.OneIn(8))
                routes[channel] = mDice.Below(width);
        }
    }
    const float gain = mDice.Gain();
    return mHost.Build(
        CreateAudioClipRenderer, sources, Layout(inChannels), Frames(mDice.Between(-40, 60)), gain, 1.0);
}

Generator RandomEdit::MakeNestedSequence(unsigned inChannels)
{
    const Unknown key = Brel::MakeRef<Key>();
    // Cleared so that afterwards mUsed holds just what this group has used, which becomes the
    // condition for using it again. The earlier features are merged back below.
    const Features usedBefore = std::exchange(mUsed, 0);
    const Generator group = mHost.Nested([&] { return MakeGroup(inChannels, key); });

    // The grid of intervals has history, but does not make a sequence stateful.
    const bool sharesHistory = (mUsed & kHistory) && !group->IsStateful();
    // A group with time alteration inside is not offered again. One that would share its history
    // asks for kSharedHistory as well, so FindSequence offers it only where that is allowed.
    if (!(mUsed & kTimeAlteration))
        mSequences.push_back(
            {key, inChannels, GetContext().GetIteration(), sharesHistory ? mUsed | kSharedHistory : mUsed});
    mUsed |= usedBefore;
    return group;
}

auto RandomEdit::FindSequence(unsigned inChannels) const -> const Sequence*
{
    // The oldest match wins. It must have the same width, sit at the same iteration and need
    // nothing that is barred at this point.
    const auto found = std::ranges::find_if(mSequences, [&](const Sequence& inSequence) {
        return inSequence.mNumChannels == inChannels && inSequence.mIteration == GetContext().GetIteration()
            && Allows(inSequence.mNeeded);
    });
    return found == mSequences.end() ? nullptr : &*found;
}

Generator RandomEdit::UseAgain(const Sequence& inSequence)
{
    // MakeGroup does not run again here, so its features must be added by hand. Without this, a
    // sequence now being built around this one would record too few needs.
    mUsed |= inSequence.mNeeded;
    const Generator group = mHost.Nested([&] { return mHost.GroupAgain(inSequence.mKey); });
    mCensus["cloned sequence"] += group->IsStateful();
    mCensus["shared sequence"] += !group->IsStateful();
    return group;
}

// --- Items -------------------------------------------------------------------------------------------------

Generator RandomEdit::MakeItem(unsigned inChannels, int inLength)
{
    return Below([&] {
        return Choose<Generator>({
            {"realtime item", 6, [&] { return MakeRealtimeItem(inChannels); }},
            {"transition", 1, [&] { return MakeTransition(inChannels, inLength); }},
            {"leaf as an item", 1, [&] { return MakeLeaf(inChannels); }},
        });
    });
}

ItemOptions RandomEdit::MakeItemStages(unsigned inFrom, unsigned inTo)
{
    // The parentheses make a list of that many empty entries, which the next line fills. Effects
    // run at the width before the panner.
    AudioProcessorList effects(mDice.Pick({0, 0, 1, 2}));
    std::ranges::generate(effects, [&] { return MakeProcessor(inFrom); });
    return {.mEffects = effects,
        .mPanner = MakePanner(inFrom, inTo),
        .mOffset = Uses(kOffsets, "item offset", 4) ? mDice.Between(1, 80) : 0,
        .mTransform = Brel::MakeRef<TimeShift>(Frames(mDice.Between(-20, 20)))};
}

Generator RandomEdit::MakeRealtimeItem(unsigned inChannels)
{
    const unsigned width = PickWidthFor(inChannels);
    const Generator source = MakeInput(width);
    ItemOptions options = MakeItemStages(width, inChannels);

    // None of these leads to half a frame, which is rounded one way before time zero and the other after it.
    if (Uses(kVarispeed, 6))
        options.mSpeed = mDice.Pick({0.2, 0.4, 0.96, 1.008, 1.6, 2.0, 3.6});
    return mHost.RealtimeItem(source, options);
}

Generator RandomEdit::MakeTimeAlteredItem(unsigned inChannels)
{
    const unsigned width = PickWidthFor(inChannels);

    // One under another would take too long.
    const Generator source = Without(kTimeAlteration, [&] { return MakeInput(width); });
    ItemOptions options = MakeItemStages(width, inChannels);
    options.mSpeed = mDice.Pick({0.5, 0.8, 1.0, 1.25, 2.0});
    // The scaler runs either at the item's own speed or at 0.9 whatever that speed is, so the two
    // can differ: 2.0 against 0.9, say. 0.0 is passed when no scaler was drawn.
    return mHost.TimeAlteredItem(source, options,
        {.mTimeScalerSpeed = Sometimes("time scaler", 2) ? mDice.Pick({options.mSpeed, 0.9}) : 0.0,
            .mReversed = Sometimes("reversed clip", 3),
            .mClipEnd = mDice.Between(0, kLength)});
}

Generator RandomEdit::MakeTransition(unsigned inChannels, int inLength)
{
    const auto makeSide = [&](unsigned inWidth) {
        return Below([&] {
            // Nothing but chance ends this nesting. At one in five, two sides give 0.4 inner fades
            // on average; at one in two or more, fades could go on without end.
            return Uses(kNestedFades, "fade inside a fade", 5) ? MakeTransition(inWidth, inLength)
                                                               : MakeRealtimeItem(inWidth);
        });
    };
    const Generator outgoing = makeSide(inChannels);
    const Generator incoming = makeSide(PickWidthFor(inChannels));
    // Blend has the same gains at each position, so it is the curve to fall back on when
    // kFadeCurves is not allowed.
    InterfaceRef<IAudioTransition> curve = Brel::MakeRef<Blend>();
    if (Uses(kFadeCurves, 2))
        curve = Brel::MakeRef<LinearFade>();
    const TickTime outgoingOffset = Frames(mDice.Between(-60, 20));
    const TickTime incomingOffset = Frames(mDice.Between(-20, 60));
    return mHost.Build(CreateAudioTransitionRenderer, curve, outgoing, incoming, outgoingOffset,
        incomingOffset, Frames(mDice.Between(0, 40)), Frames(inLength));
}

/// Two clips and a fade between them from `inStart` on, each clip also a side of the fade, which plays it on next
/// to its place. Returns where the incoming clip ends.
int RandomEdit::AddCrossfade(AudioTrackItemList& ioItems, unsigned inChannels, int inStart)
{
    const int fadeStart = inStart + mDice.Between(1, kLength / 3);
    const int fadeEnd = fadeStart + mDice.Between(1, 60);
    const int end = fadeEnd + mDice.Between(1, kLength / 3);
    // An origin lies from 60 frames before the clip's place to 10 after it, so a clip may begin in
    // its middle or with a little lead.
    const int outgoingOrigin = inStart - mDice.Between(-10, 60);
    const int incomingOrigin = fadeStart - mDice.Between(-10, 60);
    // Declared outside because the clips are made within the fade's level but are also placed on
    // the track afterwards.
    Generator outgoing, incoming;
    const Generator fade = Below([&] {
        outgoing = MakeRealtimeItem(inChannels);
        incoming = MakeRealtimeItem(inChannels);
        return mHost.Build(CreateAudioTransitionRenderer, Brel::MakeRef<Blend>(), outgoing, incoming,
            Frames(outgoingOrigin), Frames(incomingOrigin), Frames(fadeStart), Frames(fadeEnd - fadeStart));
    });
    // The three places meet without a gap, for example 0 to 100, 100 to 130 and 130 to 200. Each
    // clip has the same origin here as inside the fade, so it carries on across the border instead
    // of jumping.
    ioItems.push_back(Place(outgoing, inStart, fadeStart, outgoingOrigin));
    ioItems.push_back(Place(fade, fadeStart, fadeEnd, fadeStart));
    ioItems.push_back(Place(incoming, fadeEnd, end, incomingOrigin));
    return end;
}

// --- Tracks ------------------------------------------------------------------------------------------------

Generator RandomEdit::MakeGroup(unsigned inChannels, const Unknown& inKey)
{
    Mixer mixer;
    if (Sometimes("clip track as a master", 10)) {
        AddClipTrack(mixer, inChannels);
    } else {
        // The first track is a clip track, so a later bus has had something to listen to.
        AddClipTrack(mixer, PickWidthFor(inChannels));
        for (int more = mDice.Between(0, inKey ? 2 : 4); more > 0; --more) {
            if (Sometimes("bus", 2))
                AddBus(mixer, PickWidthFor(inChannels), false);
            else
                AddClipTrack(mixer, PickWidthFor(inChannels));
        }
        // The master comes last because it takes each key that no bus has taken yet. An earlier
        // place would leave later tracks unheard.
        AddBus(mixer, inChannels, true);
    }
    return mHost.Group(mixer.mTracks, inChannels, inKey);
}

void RandomEdit::AddClipTrack(Mixer& ioMixer, unsigned inOutputs)
{
    const unsigned width = PickWidthFor(inOutputs);
    const AudioTrackItemList items = MakeTimeline(width);
    AddTrack(ioMixer, width, inOutputs,
        [&](const TrackOptions& inOptions) { return mHost.BareTrack(items, inOptions); });
}

void RandomEdit::AddBus(Mixer& ioMixer, unsigned inOutputs, bool inIsMaster)
{
    const unsigned width = PickWidthFor(inOutputs);
    // The inputs are taken before AddTrack registers the bus's own key. A bus can thus hear only
    // earlier tracks and sends, and the routing has no cycles.
    const Generator inlet
        = Below([&] { return mHost.Inlet(TakeBusInputs(ioMixer, width, inIsMaster), width); });
    AddTrack(ioMixer, width, inOutputs,
        [&](const TrackOptions& inOptions) { return mHost.MixTrack(inlet, inOptions); });
}

void RandomEdit::AddTrack(Mixer& ioMixer, unsigned inFrom, unsigned inTo,
    const std::function<Generator(const TrackOptions&)>& inBuild)
{
    TrackOptions options{.mPanner = MakePanner(inFrom, inTo),
        .mNumChannels = inFrom,
        .mKey = ioMixer.mUnheard.emplace_back(Brel::MakeRef<Key>()),
        .mMute = MakeLiveSwitch(Sometimes("muted track", 25))};
    // One delay for the track's own output, then one for each send in the order of the sends. Two
    // sends make three entries, so a send and its delay must be added together.
    std::vector<std::uint32_t> delays{PickDelay()};
    for (int count = mDice.Between(0, 3); count > 0; --count) {
        if (Sometimes("send", 3)) {
            options.mProcessors.push_back(
                MakeSend(inFrom, ioMixer.mUnheard.emplace_back(Brel::MakeRef<Key>())));
            delays.push_back(PickDelay());
        } else {
            options.mProcessors.push_back(MakeProcessor(inFrom));
        }
    }
    // The track is built only now, when its processors are complete.
    ioMixer.mTracks.push_back(
        {inBuild(options), delays, Uses(kOffsets, "track offset", 5) ? mDice.Between(1, 80) : 0});
}

AudioTrackItemList RandomEdit::MakeTimeline(unsigned inChannels)
{
    int frame = mDice.Between(-20, 60);
    // Silence fills the time before the first clip. Gaps between clips get no such filler.
    AudioTrackItemList items{CreateSilentAudioTrackRenderableItem(kTime_Min, Frames(frame), kRate)};
    const int count = Sometimes("empty track", 20) ? 0 : mDice.Between(1, 3);
    for (int i = 0; i < count; ++i) {
        if (Uses(kCrossfades, "crossfade", 4)) {
            frame = AddCrossfade(items, inChannels, frame);
        } else {
            // One clip in eight is only a few frames long. The others share out the length: with
            // three clips, each gets 66 to 133 frames.
            const int length
                = mDice.OneIn(8) ? mDice.Between(1, 4) : mDice.Between(kLength / 2, kLength) / count;
            const Generator item = MakeItem(inChannels, length);
            items.push_back(Place(item, frame, frame + length, frame - mDice.Between(-10, 60)));
            frame += length;
        }
        frame += Sometimes("gap", 3) ? mDice.Between(1, 70) : 0;
    }
    // The last filler may be missing only from a track with at least two places for clips, and
    // only if open ends are allowed. An empty track thus has silence on both sides of its frame.
    if (count < 2 || !Uses(kOpenEnds, 3))
        items.push_back(CreateSilentAudioTrackRenderableItem(Frames(frame), kTime_Max, kRate));
    return items;
}

std::vector<Unknown> RandomEdit::TakeBusInputs(Mixer& ioMixer, unsigned inChannels, bool inTakeAll)
{
    std::vector<Unknown> inputs;
    // Done before this bus adds its own keys to mHeard, so the repeated input comes from an
    // earlier bus and cannot appear twice here.
    if (!ioMixer.mHeard.empty() && Sometimes("input of two buses", 3))
        inputs.push_back(ioMixer.mHeard[mDice.Below(ioMixer.mHeard.size())]);
    // The old list is moved out first, since keys that are not taken go back into mUnheard during
    // the loop. A bus other than the master may take none and end up without inputs.
    for (const Unknown& key : std::exchange(ioMixer.mUnheard, {})) {
        if (inTakeAll || mDice.OneIn(2))
            inputs.push_back(ioMixer.mHeard.emplace_back(key));
        else
            ioMixer.mUnheard.push_back(key);
    }
    if (Sometimes("generator in an inlet", 6))
        inputs.emplace_back(MakeInput(inChannels));
    return inputs;
}

std::uint32_t RandomEdit::PickDelay()
{
    return Uses(kLatency, 4) ? mDice.Between(1, 90) : 0;
}

} // namespace Cx::Testing
