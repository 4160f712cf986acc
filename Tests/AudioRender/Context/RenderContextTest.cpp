/*
 * Checks the state that a render context holds while renderers are built: its nesting, its keys
 * and its constructor, and what remains usable after a failed check, a failed creation or the
 * constructor's release. Most tests build a small graph through the host and pull eight frames, so
 * that a wrong connection shows up as a wrong sum or position. Descents and ascents must pair up,
 * the innermost first.
 */
#include "Support/ContractRecorder.h"
#include "Support/Host.h"

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;
using Lines = std::vector<std::string>;

TEST(RenderContext, IsLiveOnlyAtTheTopOfARealtimeContext)
{
    EXPECT_TRUE(Host({.mRealtime = false}).mContext->IsNestedOrNotRealtime());

    Host host;
    EXPECT_FALSE(host.mContext->IsNestedOrNotRealtime());
    host.mContext->DescendLevel();
    host.mContext->DescendIteration();
    EXPECT_TRUE(host.mContext->IsNestedOrNotRealtime());
    EXPECT_THROW(host.mContext->AscendLevel(), kelocore::config::Error) << "An iteration starts at level 0.";
    host.mContext->AscendIteration();
    // Leaving the iteration brings back the level of 1 that was reached before it, so this ascent
    // is allowed.
    EXPECT_NO_THROW(host.mContext->AscendLevel());
}

TEST(RenderContext, AscendingFromTheTopIsReportedAndChangesNothing)
{
    Host host;
    // While a recorder exists, a failed check is noted and the call returns; without one, as in
    // the test above, it throws.
    const ContractRecorder recorder;
    host.mContext->AscendIteration();
    host.mContext->AscendLevel();
    host.mContext->AscendLevel();
    EXPECT_EQ(host.mContext->GetIteration(), 0);
    EXPECT_EQ(recorder.Describe(),
        (Lines{"Cx::AudioRenderContextConstructor::AscendIteration:88 mIteration > 0",
            "Cx::AudioRenderContextConstructor::AscendLevel:110 mLevel > 0",
            "Cx::AudioRenderContextConstructor::AscendLevel:110 mLevel > 0"}));
}

TEST(RenderContext, RendersAfterItsArgumentsWereReported)
{
    // Made before the context, because the checks recorded here fail during its creation.
    const ContractRecorder recorder;
    const TickTime tooEarly = kTime_Min - Frames(1);
    Host host;
    host.mContext = Create<IAudioRenderContext>(CreateAudioRenderContext, 64, true, true, kTime_Zero,
        tooEarly, -tooEarly, 16, kTime_Zero, nullptr, kelocore::utility::ImmutableString(), false, false,
        false, false, kelomediatypes::kRenderQuality_Linear);

    // The time is kept as it was passed, not clamped to the range that the check names.
    EXPECT_EQ(host.mContext->GetRecordStart(), tooEarly);
    // An item with an offset depends on the prefetcher's loop. This context has no prefetcher, so
    // nothing wraps and frame 0 simply reads frame 2.
    EXPECT_TRUE(Holds(Pull(host.ClipTrack(host.RealtimeItem(host.Play(), {.mOffset = 2})), 0, 8), From(2)));
    EXPECT_EQ(recorder.Describe(),
        (Lines{"Cx::AudioRenderContext::Init:116 inPrefetcher != NULL",
            "Cx::AudioRenderContext::Init:117 inRecordStart >= kelomediatypes::kTime_Min",
            "Cx::AudioRenderContext::Init:118 inRecordEnd <= kelomediatypes::kTime_Max"}));
    EXPECT_EQ(recorder.GetReports()[0].mSource, R"(..\..\Src\AudioRender\AudioRenderContext)");
}

TEST(RenderContext, ReleasingTheConstructorEndsTheBuildingButNotTheRendering)
{
    Host host;
    const Generator track = host.ClipTrack(host.Play(Brel::MakeRef<Source>(), 1), {.mNumChannels = 1});
    EXPECT_EQ(host.mContext->GetName().GetText(), "Test");

    host.mContext->ReleaseConstructor();
    EXPECT_TRUE(host.mContext->GetName().IsEmpty());
    EXPECT_THROW(host.mContext->GetIteration(), Brel::NullInterfaceException);
    // Building needs the constructor, so it fails from here on, while the track built earlier
    // still plays.
    EXPECT_THROW(host.Play(), Brel::NullInterfaceException);
    EXPECT_TRUE(Holds(Pull(track, 0, 8, {.mNumChannels = 1}), From(100'000)));
}

TEST(RenderContext, KeysOfTracksBelongToTheirIteration)
{
    Host host;
    const auto outerKey = Brel::MakeRef<Key>();
    const auto innerKey = Brel::MakeRef<Key>();
    const Generator outer = host.ClipTrack(host.Play(2, Constant(1)), {.mKey = outerKey});
    Generator inner;
    const Generator innerBus = host.Nested([&] {
        inner = host.ClipTrack(host.Play(2, Constant(10)), {.mKey = innerKey});
        return host.Bus({outerKey, innerKey});
    });
    const Generator outerBus = host.Bus({outerKey, innerKey, nullptr});

    // Both buses are given both keys, but each finds only the track made in its own iteration: 10
    // inside and 1 outside. A bus that found both would play 11. The null key of the outer bus
    // adds nothing.
    EXPECT_TRUE(Holds(Pull(host.Group({{outer}, {inner}, {innerBus}}), 0, 8), Constant(10)));
    EXPECT_TRUE(Holds(Pull(host.Group({{outer}, {inner}, {outerBus}}), 0, 8), Constant(1)));
}

TEST(RenderContext, AFailedCreationLeavesNothingUnderItsKey)
{
    Host host;
    const auto key = Brel::MakeRef<Key>();
    Generator track = host.Play();
    const Generator before = track;
    // A frame rate of zero makes the creation fail after the key has been passed in. The output
    // must keep its old value, and the key must stay free for the track made next.
    EXPECT_EQ(CreateAudioMixTrackRenderer(host.mContext, kelomediatypes::kFrameRate_Zero, host.Play(), key,
                  MakeSwitch(), {}, host.PassThrough(), Layout(2), &track),
        kResult_Unsupported);
    EXPECT_EQ(track, before);

    track = host.MixTrack(host.Play(), {.mKey = key});
    EXPECT_TRUE(Holds(Pull(host.Group({{track}, {host.Bus({key})}}), 0, 8), Position));

    const auto sendKey = Brel::MakeRef<Key>();
    Processor send;
    EXPECT_EQ(CreateAudioSendRenderer(
                  host.mContext, kelomediatypes::kFrameRate_Zero, sendKey, {}, host.PassThrough(), &send),
        kResult_Unsupported);
    EXPECT_FALSE(send);
    // The key of the failed send is used again, and the bus must receive this send's signal.
    const Generator sending = host.ClipTrack(host.Play(), {.mProcessors = {host.Send(sendKey)}});
    EXPECT_TRUE(Holds(Pull(host.Group({{sending, {0, 0}}, {host.Bus({sendKey})}}), 0, 8), Started()));
}

TEST(RenderContext, RenderersNestedAtOneLevelDoNotShareTheirScratch)
{
    // Each of the inner two is in the middle of a pull of an outer one of its own class.
    Host host;
    const Generator innerTrack = host.ClipTrack(host.Play(2, Constant(1)));
    // The pull of eight frames crosses the seam at frame 3: the first three come from the clip,
    // the other five from the inner track. Both play 1, so scratch overwritten by the inner pull
    // would show as a change in level.
    const Generator outerTrack = host.ClipTrack(
        {Place(host.Play(2, Constant(1)), 0, 3), Place(host.RealtimeItem(innerTrack), 3, 99)});
    const Generator inlet = host.Inlet({host.Play(2, Constant(10)), host.RealtimeItem(outerTrack)});
    // The outer track's 1 and the inlet's own 10 make 11, and the bus adds 100.
    EXPECT_TRUE(Holds(Pull(host.Bus({host.Play(2, Constant(100)), inlet}), 0, 8), Constant(111)));
}

} // namespace
} // namespace Cx::Testing
