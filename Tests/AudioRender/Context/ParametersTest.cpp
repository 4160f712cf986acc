/*
 * Checks which object renderers read an automation parameter from, and which parameters a built
 * sequence reports. At the top of a realtime context they use the caller's own; elsewhere they use
 * a clone taken during building. The edits of `mKeyframes` come after the track is built because
 * only then do the two cases sound different.
 */
#include "Support/Host.h"

namespace Cx::Testing {
namespace {

using Setups = std::vector<std::pair<unsigned, bool>>;

TEST(Parameters, AreTheHostsOwnWhereLive)
{
    const auto gain = Fixed(0.5f);
    {
        Host host;
        const Generator track
            = host.ClipTrack(host.Play(), {.mProcessors = {host.Fader({gain}), host.Send({}, {gain})}});
        gain->mKeyframes[0] = 2.0f;
        EXPECT_TRUE(Holds(Pull(track, 0, 8), Scaled(2)));
    }
    // Checked after the block, whose end destroys the track and the host: the fader and the send
    // share the parameter, and each set-up has its detach.
    EXPECT_TRUE(gain->mClones.empty());
    EXPECT_EQ(gain->mSetups, (Setups{{16, true}, {16, false}}));
    EXPECT_EQ(gain->mDetaches, 2);
}

TEST(Parameters, AreClonedOnceForAContextElsewhere)
{
    for (const bool nested : {false, true}) {
        Host host({.mRealtime = nested});
        if (nested)
            host.mContext->DescendIteration();
        const auto gain = Fixed(0.5f);
        const Generator track
            = host.ClipTrack(host.Play(), {.mProcessors = {host.Fader({gain}), host.Fader({gain})}});
        gain->mKeyframes[0] = 2.0f;
        // Both faders apply the clone's 0.5, so 0.5 * 0.5 = 0.25; reading the edited original
        // would give 4. Pulling a copy of the track must not add a second clone.
        EXPECT_TRUE(Holds(Pull(track->Clone(), 0, 8), Scaled(0.25f)));

        ASSERT_EQ(gain->mClones.size(), 1u);
        EXPECT_TRUE(gain->mClones[0]->mIsCloneForContext);
        EXPECT_EQ(gain->mClones[0]->mSetups.size(), 2u);
        EXPECT_TRUE(gain->mSetups.empty());
    }
}

TEST(Parameters, LiveOnesAreCollectedFromTheWholeSequence)
{
    Host host;
    const auto onItem = Fixed(1), inFade = Fixed(1), onTrack = Fixed(0), onBus = Fixed(1), notLive = Fixed(0),
               onPanner = Fixed(0.5f);
    notLive->mIsLive = false;
    const auto clipWith = [&](const auto& inParam) {
        return host.RealtimeItem(host.Play(), {.mEffects = {host.Fader({inParam})}});
    };
    const Generator fade
        = host.Build(CantrixFactory::CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(), host.Play(),
            clipWith(inFade), kTime_Zero, kTime_Zero, kTime_Zero, Frames(8));
    const Generator track = host.ClipTrack({Place(clipWith(onItem), 0, 8), Place(fade, 8, 16)},
        {.mProcessors = {host.Filter(Brel::MakeRef<Effect>(), {onTrack})},
            .mPanner = host.Pan(kPanProcessorType_StereoToStereo, {onPanner})});
    // The group reaches the track directly and again through the bus, yet each of its parameters
    // has one entry.
    const Generator group
        = host.Group({{track}, {host.Bus({track}, {.mProcessors = {host.Fader({onBus, notLive})}})}});

    LiveAudioParameterMap collected;
    InterfaceRef<ILiveAudioParameterOwner>(group)->CollectLiveParameters(collected);
    EXPECT_EQ(collected,
        (LiveAudioParameterMap{
            {onItem, true}, {inFade, true}, {onTrack, false}, {onBus, true}, {onPanner, true}}));
}

TEST(AudioFilterControl, DrivesAnEffectAndRemembersTheLastValue)
{
    const auto effect = Brel::MakeRef<Effect>(0.25f);
    AudioFilterControl control(effect, 0);
    EXPECT_EQ(control.Get(), 0.25f);
    control.Set(0.75f);
    EXPECT_EQ(effect->mGain, 0.75f);

    effect->mGain = 3.0f;
    // The control answers with what was last set through it, whereas its clone starts by reading
    // the effect afresh.
    EXPECT_EQ(control.Get(), 0.75f);
    EXPECT_EQ(control.Clone()->Get(), 3.0f);
    EXPECT_EQ(control.ToText(), u"loud");
    EXPECT_THROW(AudioFilterControl(nullptr, 0), Brel::NullInterfaceException);
}

} // namespace
} // namespace Cx::Testing
