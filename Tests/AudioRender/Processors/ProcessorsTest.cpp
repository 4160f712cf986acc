/*
 * Checks the processors in a track's chain: fader, meter, filter and send, the last together with
 * the bus that it feeds. Each test builds a small graph on a `Host`, pulls frames from its top and
 * compares them with a function of channel and frame. A send hands its frames over while its track
 * is pulled and the bus takes them when it is pulled itself, so the track has to come first in a
 * group.
 */
#include "Support/Host.h"

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;

TEST(Fader, ScalesOrSilences)
{
    Host host;
    // The first parameter is the gain and the second silences. A gain of 0 gives zeroes that are
    // not flagged, while silencing also flags the buffer. Without parameters the sound passes
    // unchanged.
    const std::tuple<AudioParameterList, float, bool> cases[] = {{{Fixed(0.5f), Fixed(0)}, 0.5f, false},
        {{Fixed(0), Fixed(0)}, 0.0f, false}, {{Fixed(0.5f), Fixed(1)}, 0.0f, true}, {{}, 1.0f, false}};
    for (const auto& [params, gain, flagged] : cases) {
        const AudioBuffer out = Pull(host.MixTrack(host.Play(), {.mProcessors = {host.Fader(params)}}), 0, 8);
        EXPECT_TRUE(Holds(out, Scaled(gain)));
        EXPECT_EQ(out.IsZero(), flagged);
    }
}

TEST(Meter, IsShownEveryBlockOnlyWhereLive)
{
    const auto meter = Brel::MakeRef<Meter>();
    const auto meterOnce = [&](Host&& ioHost) {
        const Generator track
            = ioHost.ClipTrack(ioHost.Play(2, Constant(-0.5f)), {.mProcessors = {ioHost.Tap(meter)}});
        // The 20 frames arrive as blocks of 8, 8 and 4. The clone is pulled for 8 more, which must
        // not reach the meter, or a fourth block would be recorded below.
        EXPECT_TRUE(Holds(Pull(track, -8, 20, {.mBlocks = {8}}), From(-8, Started(Constant(-0.5f)))));
        Pull(track->Clone(), 0, 8);
    };

    meterOnce(Host({.mRealtime = false}));
    EXPECT_EQ(meter->mTime, kelomediatypes::kTime_Invalid);
    meterOnce(Host());
    EXPECT_EQ(meter->mTime, Frames(Host::kMeterFrame));
    EXPECT_EQ(meter->mBlocks.Take(), (std::vector<unsigned>{8, 8, 4}));
    EXPECT_EQ(meter->mPeak, 0.5f);
    EXPECT_EQ(meter->mEnds, 1);

    const auto nested = Brel::MakeRef<Meter>();
    {
        // The host is gone before the checks below, so that an end announced while it is torn down
        // would be counted too.
        Host host;
        Pull(host.Nested([&] { return host.ClipTrack(host.Play(), {.mProcessors = {host.Tap(nested)}}); }), 0,
            8);
    }
    EXPECT_EQ(nested->mTime, kelomediatypes::kTime_Invalid);
    EXPECT_TRUE(nested->mBlocks.Take().empty());
    EXPECT_EQ(nested->mEnds, 0);
}

TEST(Filter, IsToldItsValuesOnlyIfItIsStatelessAndNotLive)
{
    for (const bool realtime : {false, true}) {
        for (const int latency : {0, 1}) {
            Host host({.mRealtime = realtime});
            const auto effect = Brel::MakeRef<Effect>(1.0f, latency);
            const auto gain = Fixed(3);
            Pull(host.ClipTrack(
                     host.Play(), {.mProcessors = {host.Filter(effect, {Fixed(0), gain, Fixed(4)})}}),
                0, 8);

            // The effect starts with a gain of 1, so 3 can only have come from the second
            // parameter. Latency makes the filter count as stateful, and then, as when live,
            // neither value is passed on and the gain is not cloned.
            const bool pushed = !realtime && latency == 0;
            EXPECT_EQ(effect->mGain, pushed ? 3 : 1);
            EXPECT_EQ(effect->mOtherParameter, pushed ? 4 : 0);
            EXPECT_EQ(gain->mClones.size(), pushed ? 1u : 0u);
        }
    }
}

TEST(Filter, ItsCloneWiresClonedParametersToAClonedEffect)
{
    const auto effect = Brel::MakeRef<Effect>(1.0f, 2);
    const auto second = Brel::MakeRef<Effect>();
    const auto gain = Automated({{0, 2}, {16, 3}});
    {
        Host host;
        const Processor filter = host.Build<IAudioProcessor>(
            CreateAudioFilterRenderer, effect, second, false, AudioParameterList{Fixed(0), gain}, Layout(2));
        const Generator clone = host.ClipTrack(host.Play(), {.mProcessors = {filter}})->Clone();
        // The sound is delayed by the latency of 2, but the gain follows the output frame: frame
        // 16 gives source frame 14 times 3. The original effect must keep its own gain of 1.
        EXPECT_TRUE(Holds(Pull(clone, 0, 32), [](unsigned inChannel, auto inFrame) {
            return Started()(inChannel, inFrame - 2) * (inFrame < 16 ? 2 : 3);
        }));
        EXPECT_EQ(effect->mGain, 1.0f);
        EXPECT_FALSE(gain->mClones.at(0)->mIsCloneForContext);
        EXPECT_EQ(gain->mClones.at(0)->mSetups, (std::vector<std::pair<unsigned, bool>>{{16, false}}));
        // The second effect is prepared twice while the filter and its clone exist, though no
        // audio reaches it.
        EXPECT_EQ(second->mPreparations, 2);
        EXPECT_TRUE(second->mBlocks.Take().empty());
    }
    // Each preparation must have been undone once the host, the filter and the clone are gone.
    EXPECT_EQ(effect->mPreparations, 0);
    EXPECT_EQ(second->mPreparations, 0);
}

TEST(Filter, ABypassKeepsTheLatencyAndStartsFromSilenceEachTime)
{
    Host host;
    const auto bypass = Automated({{0, 1}, {16, 0}, {32, 1}});
    const Generator track = host.ClipTrack(
        host.Play(), {.mProcessors = {host.Filter(Brel::MakeRef<Effect>(2.0f, 5), {bypass})}});
    // Each switch at 16 and 32 starts with 5 silent frames, so neither path may keep what it held
    // from an earlier run. Frame 20 is still silent, and frame 21 is source frame 16, doubled
    // because the effect is in use there.
    EXPECT_TRUE(Holds(Pull(track, 0, 48), [](unsigned inChannel, auto inFrame) {
        return inFrame % 16 < 5 ? 0 : Position(inChannel, inFrame - 5) * (inFrame / 16 == 1 ? 2 : 1);
    }));

    // The effect is prepared for as many channels as the layout has, and the dry delay keeps them all.
    const Generator wide = host.MixTrack(host.Play(6),
        {.mProcessors = {host.Filter(Brel::MakeRef<Effect>(2.0f, 5), {Fixed(1)}, 6)}, .mNumChannels = 6});
    EXPECT_TRUE(Holds(Pull(wide, 0, 16), From(-5, Started())));

    // A latency of zero or below means no delay at all, and a bypassed filter then also leaves the
    // silence flag of its input alone.
    for (const int none : {0, -3}) {
        const Generator bus = host.MixTrack(
            host.Play(), {.mProcessors = {host.Filter(Brel::MakeRef<Effect>(2.0f, none), {Fixed(1)})}});
        EXPECT_TRUE(Holds(Pull(bus, 0, 8), Position));
        EXPECT_TRUE(Pull(bus, -8, 8).IsZero());
    }
}

TEST(Filter, RingsOnIntoSilence)
{
    Host host;
    // The item ends at frame 8, just when its delayed sound begins. The filter must therefore go
    // on running over the silence that follows, and frames 8 to 15 give source frames 0 to 7.
    const Generator track = host.ClipTrack(
        {Place(host.Play(), 0, 8)}, {.mProcessors = {host.Filter(Brel::MakeRef<Effect>(1.0f, 8))}});
    EXPECT_TRUE(Holds(Pull(track, 0, 16, {.mBlocks = {8}}), From(-8, Started())));
}

/// A track whose send feeds a bus that is the master.
class SendToBus : public testing::Test {
protected:
    // Keeps the track in `mTrack`, so that a test can also pull it without the bus. The track is
    // listed before the bus because its send must have delivered before the bus is read.
    Generator Sequence(
        const AudioTrackItemList& inItems, const AudioParameterList& inParams, const Panner& inPanner = {})
    {
        mTrack = mHost.BareTrack(inItems, {.mProcessors = {mHost.Send(mKey, inParams, inPanner)}});
        return mHost.Group({{mTrack, {0, 0}}, {mHost.Bus({mKey}, {.mMute = mBusMute})}});
    }

    // Must be declared first: members are initialized in order, and `mClip` already uses it.
    Host mHost;
    const Unknown mKey = Brel::MakeRef<Key>();
    const Switch mBusMute = MakeSwitch();
    const AudioTrackItemList mClip{Place(mHost.Play(), 0, 200)};
    Generator mTrack;
};

TEST_F(SendToBus, JoinsItsRunsAndLeavesTheTrackAlone)
{
    // One pull of 48 frames falls into runs at 16 and 32, where the gain and then the silencing
    // change. The bus must get the runs end to end and not one over another.
    const Generator sequence = Sequence(mClip, {Automated({{0, 1}, {16, 2}}), Automated({{0, 0}, {32, 1}})});
    EXPECT_TRUE(Holds(Pull(sequence, 0, 48), [](unsigned inChannel, auto inFrame) {
        return Position(inChannel, inFrame) * (inFrame < 16 ? 1 : inFrame < 32 ? 2 : 0);
    }));
    EXPECT_TRUE(Pull(sequence, 48, 20).IsZero());
    EXPECT_TRUE(Holds(Pull(mTrack, 0, 48), Position));
}

TEST_F(SendToBus, UpdatesItsPannerWithItself)
{
    const Generator sequence = Sequence(
        mClip, {Fixed(0.5f)}, mHost.Pan(kPanProcessorType_StereoToStereo, {Automated({{0, 0}, {8, 1}})}));
    // The panner moves from left to right at frame 8, inside the first block of 10, but is updated
    // only at the start of a block. Frames 8 and 9 are therefore still on the left.
    EXPECT_TRUE(Holds(Pull(sequence, 0, 20, {.mBlocks = {10}}), [](unsigned inChannel, auto inFrame) {
        return inChannel == inFrame / 10 ? Position(inChannel, inFrame) / 2 : 0;
    }));
}

TEST_F(SendToBus, GivesItsBusTheHistoryOfItsPanner)
{
    Sequence(
        mClip, {}, mHost.Pan(kPanProcessorType_StereoTo51, {Fixed(0.5f), Fixed(0.5f), Fixed(0), Fixed(1)}));
    const Unknown stateless = Brel::MakeRef<Key>();
    mHost.ClipTrack(mHost.Play(), {.mProcessors = {mHost.Send(stateless)}});
    // The bus must answer for the panner of the send behind its key: this one has a history, while
    // a send without a panner has none.
    EXPECT_TRUE(mHost.Bus({mKey})->IsStateful());
    EXPECT_FALSE(mHost.Bus({stateless})->IsStateful());
}

TEST_F(SendToBus, ComesBackInTimeAfterTheBusWasMuted)
{
    const Generator sequence
        = Sequence(mClip, {}, mHost.Pan(kPanProcessorType_StereoToStereo, {Fixed(0.5f)}));
    mBusMute->Set(1);
    // The send goes on delivering while the muted bus takes nothing. Those 120 frames must be
    // dropped, or they would be heard late after the mute ends.
    Pull(sequence, 0, 120, {.mBlocks = {40}});
    mBusMute->Set(0);
    EXPECT_TRUE(Holds(Pull(sequence, 120, 40), From(120)));
}

TEST_F(SendToBus, StartsEachPullAnewOnAMixTrackToo)
{
    const Generator track = mHost.MixTrack(mHost.Play(), {.mProcessors = {mHost.Send(mKey)}});
    const Generator sequence = mHost.Group({{track, {0, 0}}, {mHost.Bus({mKey})}});
    // Leaves 40 frames that no bus takes, and the next pull must not begin with them.
    Pull(track, 0, 40);
    EXPECT_TRUE(Holds(Pull(sequence, 40, 40), From(40)));
}

TEST_F(SendToBus, FallsSilentWhenItsTrackIsNoLongerPulled)
{
    const Switch mute = MakeSwitch();
    const Generator above
        = mHost.MixTrack(mHost.ClipTrack(mHost.Play(), {.mProcessors = {mHost.Send(mKey)}}), {.mMute = mute});
    const Generator sequence = mHost.Group({{above}, {mHost.Bus({mKey})}});
    EXPECT_TRUE(Holds(Pull(sequence, 0, 8), Position));
    // The mute sits on the outer track, so the track with the send is no longer pulled and
    // delivers nothing. The bus must not repeat its last block.
    mute->Set(1);
    EXPECT_TRUE(Pull(sequence, 8, 8).IsZero());
}

TEST_F(SendToBus, FallsSilentWithItsTrack)
{
    const Generator sequence = Sequence(mClip, {});
    Pull(sequence, 100, 64);
    EXPECT_TRUE(Pull(sequence, 300, 64).IsZero());
}

TEST_F(SendToBus, FeedsEveryInletThatNamesIt)
{
    Sequence(mClip, {});
    const Generator other = mHost.Bus({mKey});
    // The last bus adds the send to a bus that reads the same send, which gives twice the signal.
    // Reading by one inlet must not use up the frames of the other, even with uneven blocks.
    const Generator sequence = mHost.Group({{mTrack, {0, 0}}, {other}, {mHost.Bus({mKey, other})}});
    EXPECT_TRUE(Holds(Pull(sequence, 0, 50, {.mBlocks = {30, 7}}), Scaled(2)));
}

TEST_F(SendToBus, StartsAnewOnceABusHasTakenItsFrames)
{
    // Without a track around it, only the bus starts the next cycle, after a silent one too.
    const Processor send = mHost.Send(mKey);
    const Generator bus = mHost.Bus({mKey});
    AudioBuffer block = MakeBuffer(2, 40, kSilence);
    block.Zero();
    send->ProcessAudioData(block);
    EXPECT_TRUE(Pull(bus, 0, 40).IsZero());
    for (const std::int64_t start : {40, 80}) {
        Fill(block, Position, start);
        send->ProcessAudioData(block);
        EXPECT_TRUE(Holds(Pull(bus, start, 40), From(start)));
    }
}

TEST_F(SendToBus, GivesExactlyTheFramesThatFitted)
{
    const Processor send = mHost.Send(mKey);
    AudioBuffer block = MakeBuffer(2, 40, Position);
    send->ProcessAudioData(block);
    // Both blocks together have 80 frames, more than the 64 pulled. The second is dropped whole,
    // so frames 40 to 63 are silent and do not hold its first 24 frames.
    send->ProcessAudioData(block);
    EXPECT_TRUE(Holds(Pull(mHost.Bus({mKey}), 0, 64),
        [](unsigned inChannel, auto inFrame) { return inFrame < 40 ? Position(inChannel, inFrame) : 0; }));
}

} // namespace
} // namespace Cx::Testing
