/*
 * Runs one set of contract tests over a table of panners, made by three different factory
 * functions, then checks which requests the factories accept, refuse or report. Each table row
 * holds both the arguments for its factory and the answers expected of the panner, and the
 * EveryPanner fixture builds a panner from its row and a host with an interval of 5. Make returns
 * a panner whose parameters have not been brought to a frame, so tests that process audio directly
 * settle it first, while a track or bus does so as it is pulled.
 */
#include "AudioRender/Panner/Panning.h"
#include "Support/AllocationCounter.h"
#include "Support/ContractRecorder.h"

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;

// Selects which of the three factory functions Member::Create calls.
enum class Factory { kByType, kDirect, kDefault };

/// One panner that does something. Those with a matrix have 6 outputs, or 4 between two layouts.
struct Member {
    const char* mName;
    Factory mFactory;
    // Ignored for kDefault, whose row leaves it empty.
    PanProcessorType mType;
    // From 0 to 4, taken from the front of the list in Create. In this table 4 also marks the
    // panners that keep state.
    unsigned mNumParams;
    unsigned mNumInputs;
    unsigned mNumOutputs;
    int mInputType;
    int mOutputType;

    // Passes on the factory's result unchecked, so that a test can also ask for a refusal. inPan
    // is always the first parameter; the others are fixed.
    Result Create(Host& ioHost, FrameRate inRate, const InterfaceRef<Param>& inPan, Panner* outPanner) const
    {
        AudioParameterList params{inPan, Fixed(0.3f), Fixed(0.6f), Fixed(0.8f)};
        // Cuts the list to what the panner takes. A row with 0 parameters drops inPan as well,
        // which is why the tests expect no setup on it there.
        params.resize(mNumParams);
        const AudioChannelMatrix matrix{{0, {0, 3}}, {1, {1, 3}}};
        const auto& context = ioHost.mContext;
        if (mFactory == Factory::kByType)
            return CreateAudioPanProcessorRenderer(context, inRate, mType, true, params, outPanner);
        if (mFactory == Factory::kDirect)
            return CreateDirectAudioPanProcessorRenderer(
                context, inRate, mType, 6, matrix, true, params, outPanner);
        return CreateDefaultMultiChannelAudioPanProcessorRenderer(
            context, inRate, matrix, true, params, Layout(2), Layout(4), outPanner);
    }
};

// Found by GoogleTest through the namespace of Member. PrintToStringParamName turns the text into
// the test's name, so each mName must be unique and hold only letters, digits or underscores.
void PrintTo(const Member& inMember, std::ostream* ioStream)
{
    *ioStream << inMember.mName;
}

// A new row runs through all the EveryPanner tests. MonoTo51 appears twice, as the same type takes
// 4 parameters when made by type and 1 when made directly.
const Member kMembers[] = {
    {"StereoToStereo", Factory::kByType, kPanProcessorType_StereoToStereo, 1, 2, 2, 1, 1},
    {"MonoToStereo", Factory::kByType, kPanProcessorType_MonoToStereo, 1, 1, 2, 0, 1},
    {"StereoToMono", Factory::kByType, kPanProcessorType_StereoToMono, 0, 2, 1, 1, 0},
    {"MonoTo51", Factory::kByType, kPanProcessorType_MonoTo51, 4, 1, 6, 0, 2},
    {"StereoTo51", Factory::kByType, kPanProcessorType_StereoTo51, 4, 2, 6, 1, 2},
    {"51ToMono", Factory::kByType, kPanProcessorType_51ToMono, 0, 6, 1, 2, 0},
    {"51ToStereo", Factory::kByType, kPanProcessorType_51ToStereo, 0, 6, 2, 2, 1},
    {"16ChannelToMono", Factory::kByType, kPanProcessorType_16ChannelToMono, 0, 32, 1, 3, 0},
    {"Balance", Factory::kByType, kPanProcessorType_Balance, 1, 32, 32, 3, 3},
    {"16ChannelTo51", Factory::kByType, kPanProcessorType_16ChannelTo51, 0, 32, 6, 3, 2},
    {"16ChannelBalance", Factory::kByType, kPanProcessorType_16ChannelBalance, 1, 32, 32, 3, 3},
    {"MonoTo51Direct", Factory::kDirect, kPanProcessorType_MonoTo51, 1, 1, 6, 0, 2},
    {"MonoTo16Channel", Factory::kDirect, kPanProcessorType_MonoTo16Channel, 1, 1, 6, 0, 3},
    {"StereoTo16Channel", Factory::kDirect, kPanProcessorType_StereoTo16Channel, 1, 2, 6, 1, 3},
    {"51To16Channel", Factory::kDirect, kPanProcessorType_51To16Channel, 0, 6, 6, 2, 3},
    {"DefaultMultiChannel", Factory::kDefault, {}, 1, 2, 4, 1, -2},
};

class EveryPanner : public testing::TestWithParam<Member> {
protected:
    // Fails the test if the factory does not succeed.
    Panner Make(const InterfaceRef<Param>& inPan = Fixed(0.2f))
    {
        Panner panner;
        EXPECT_EQ(mMember.Create(mHost, kRate, inPan, &panner), kResult_Success);
        return panner;
    }

    Generator Track(const Panner& inPanner, const AudioProcessorList& inProcessors = {})
    {
        return mHost.MixTrack(mHost.Play(mMember.mNumInputs, Noise(1)),
            {.mProcessors = inProcessors, .mPanner = inPanner, .mNumChannels = mMember.mNumInputs});
    }

    const Member& mMember = GetParam();
    // The interval is the 5 that DescribesItselfAndSoDoesItsClone expects in a parameter's setup,
    // and the step at which automation is followed on a track.
    Host mHost{{.mInterval = 5}};
};

INSTANTIATE_TEST_SUITE_P(, EveryPanner, testing::ValuesIn(kMembers), testing::PrintToStringParamName());

TEST_P(EveryPanner, DescribesItselfAndSoDoesItsClone)
{
    const auto pan = Fixed(0.2f);
    const Panner original = Make(pan);
    // The clone has to give the same answers as the original, down to sharing the same pan
    // parameter.
    for (const Panner& panner : {original, original->Clone(kRate, 16)}) {
        EXPECT_EQ(panner->GetInputChannelType(), mMember.mInputType);
        EXPECT_EQ(panner->GetOutputChannelType(), mMember.mOutputType);
        EXPECT_EQ(panner->GetInputChannelLayout(), Layout(mMember.mNumInputs));
        // Outputs of the 16-channel type report a multichannel layout made for their count, the
        // others the usual layout for it: 6 outputs are described differently by MonoTo51Direct
        // and MonoTo16Channel.
        EXPECT_EQ(panner->GetOutputChannelLayout(),
            mMember.mOutputType == Vq::kAudioChannelType_16Channel
                ? kelomediatypes::CreateMultichannelLayout(mMember.mNumOutputs)
                : Layout(mMember.mNumOutputs));
        EXPECT_EQ(panner->IsStateful(), mMember.mNumParams == 4);
        EXPECT_FALSE(panner->IsPassThrough());

        LiveAudioParameterMap live;
        // A panner need not be a parameter owner. The map then stays empty, which the size check
        // accepts only for a row without parameters.
        if (const InterfaceRef<ILiveAudioParameterOwner> owner{panner})
            owner->CollectLiveParameters(live);
        EXPECT_EQ(live.size(), mMember.mNumParams);
        // Finds the very object passed to Make, so the panner must hold the pan itself and not a
        // replacement.
        EXPECT_EQ(live[pan], mMember.mNumParams > 0);
    }
    // The bool serves as the count: one setup if the panner takes parameters, none if not. The
    // clone exists by now, so cloning must not set the parameter up a second time.
    EXPECT_EQ(pan->mSetups, decltype(pan->mSetups)(mMember.mNumParams > 0, {5, false}));
}

TEST_P(EveryPanner, FollowsAutomationOnATrackInASendAndAsAClone)
{
    // The moves fall on multiples of the interval of 5, so stepping by intervals can meet them
    // exactly. The 43 frames make eight intervals and a last one of 3.
    const Keyframes moves{{0, 0.2f}, {15, 0.5f}, {25, 1.0f}, {35, 0.7f}};
    AudioBuffer byHand = MakeBuffer(mMember.mNumOutputs, 43);
    const Panner reference = Make(Automated(moves));
    // Builds the reference one frame at a time, bringing the parameters to each frame before
    // panning it. The frames must go through the same panner in order, because the stateful ones
    // carry their filter history along.
    for (unsigned frame = 0; frame < 43; ++frame) {
        const AudioBuffer one = Panned(
            Settled(mHost, reference, frame), MakeBuffer(mMember.mNumInputs, 1, From(frame, Noise(1))));
        // A view that starts at this frame, so the one panned frame lands in its place in byHand.
        AudioSubBuffer(mMember.mNumOutputs, byHand, frame).CopyFrom(one, 1);
    }
    const Signal expected = SignalOf(byHand);

    // The intervals start at odd offsets, where the down-mixes have other weights.
    constexpr float kTolerance = 2e-6f;
    const PullOptions outputs{.mNumChannels = mMember.mNumOutputs};
    const Panner panner = Make(Automated(moves));
    EXPECT_TRUE(Holds(Pull(Track(panner), 0, 43, outputs), expected, kTolerance));
    // The clone is taken after the original has been pulled, and must still start like a new
    // panner.
    EXPECT_TRUE(Holds(Pull(Track(panner->Clone(kRate, 5)), 0, 43, outputs), expected, kTolerance));

    const Unknown key = Brel::MakeRef<Key>();
    // The send carries its own panner, and the shared key links it to the bus below. The expected
    // signal is the panned send alone, so the track's own output must add nothing to the group.
    const Processor send = mHost.Send(key, {Automated({{0, 1.0f}, {1, 1.0f}})}, Make(Automated(moves)));
    const Generator track = Track(mHost.PassThrough(mMember.mNumInputs), {send});
    const Generator bus = mHost.Bus({key}, {.mNumChannels = mMember.mNumOutputs});
    EXPECT_TRUE(
        Holds(Pull(mHost.Group({{track, {0, 0}}, {bus}}, mMember.mNumOutputs), 0, 43), expected, kTolerance));
}

TEST_P(EveryPanner, WritesAllOfAViewAndNothingAroundIt)
{
    // Far beyond the tolerance of 2 used below, so a frame of the view that kept this value would
    // be 97 out.
    constexpr float kNeighbour = 99.0f;
    const Panner panner = Settled(mHost, Make());
    for (const unsigned offset : {4u, 3u}) {
        AudioBuffer parent = MakeBuffer(mMember.mNumOutputs, 16, Constant(kNeighbour));
        // With offset 3 and a size of 5, the panner may write frames 3 to 7 of the 16 and no
        // others.
        AudioSubBuffer view(mMember.mNumOutputs, parent, offset);
        view.SetUseSize(5);
        panner->ProcessAudioData(MakeBuffer(mMember.mNumInputs, 5, Noise(1)), view);
        // Inside the view this only asks for samples within 2 of zero, which panned noise meets;
        // NaN or the neighbour value would not.
        const Signal untouchedAround = [&](unsigned, std::int64_t inFrame) {
            return inFrame >= offset && inFrame < offset + 5 ? 0.0f : kNeighbour;
        };
        EXPECT_TRUE(Holds(parent, untouchedAround, 2.0f));
    }
}

TEST_P(EveryPanner, AnswersSilenceWithFlaggedSilence)
{
    AudioBuffer input = MakeBuffer(mMember.mNumInputs, 9);
    input.Zero();
    const AudioBuffer output = Panned(Settled(mHost, Make()), input);
    // Asks for the flags as well as the samples, as a panner that wrote zeros without flagging
    // them would pass only the second check.
    EXPECT_TRUE(output.IsZero());
    EXPECT_TRUE(Holds(output, kSilence));
}

TEST_P(EveryPanner, KeepsFlaggedChannelsSilentWhenThePanIsNotANumber)
{
    AudioBuffer output = MakeBuffer(mMember.mNumOutputs, 9);
    // The output starts out flagged as silent, so a panner that writes to a channel has to clear
    // its flag.
    output.Zero();
    Settled(mHost, Make(Fixed(kPoison)))
        ->ProcessAudioData(MakeBuffer(mMember.mNumInputs, 9, Position), output);
    for (unsigned channel = 0; channel < mMember.mNumOutputs; ++channel)
        EXPECT_TRUE(!output.IsChannelZero(channel) || SamplesOf(output, channel) == std::vector(9, 0.0f))
            << channel;
}

TEST_P(EveryPanner, SurvivesBuffersThatDoNotFit)
{
    struct Shape {
        unsigned mInputs, mInputFrames, mOutputs, mOutputFrames;
    };
    const unsigned inputs = mMember.mNumInputs;
    const unsigned outputs = mMember.mNumOutputs;
    const Panner panner = Settled(mHost, Make());
    // In turn: more output frames than input, fewer output frames than input, one input channel
    // too few and one output channel too few. For a panner with one input or output the last two
    // leave a buffer with no channels.
    for (const Shape shape : {Shape{inputs, 8, outputs, 200}, Shape{inputs, 200, outputs, 8},
             Shape{inputs - 1, 8, outputs, 8}, Shape{inputs, 8, outputs - 1, 8}}) {
        // Made before the call and anew for each shape, so the reports belong to this one alone.
        const ContractRecorder recorder;
        AudioBuffer output = MakeBuffer(shape.mOutputs, shape.mOutputFrames);
        panner->ProcessAudioData(MakeBuffer(shape.mInputs, shape.mInputFrames, Noise(1)), output);

        // Some panners have an answer for some of these. None has one for frames that it was not given.
        const bool reported = !recorder.GetReports().empty();
        // A report is required only where the output is longer than the input: 200 frames from 8.
        // In the other shapes the panner may report or cope.
        EXPECT_TRUE(reported || shape.mOutputFrames <= shape.mInputFrames);
        // After a report the output must be exactly silent. Otherwise it may hold panned noise,
        // but none of the NaN it started with.
        EXPECT_TRUE(Holds(output, kSilence, reported ? 0.0f : 2.0f));
    }
}

TEST_P(EveryPanner, DoesNotAllocate)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    const Panner panner = Settled(mHost, Make());
    const AudioBuffer input = MakeBuffer(mMember.mNumInputs, 64, Noise(1));
    AudioBuffer output = MakeBuffer(mMember.mNumOutputs, 64);
    // Starts counting only here: settling the panner and making both buffers may allocate,
    // processing may not.
    const AllocationCounter counter;
    panner->ProcessAudioData(input, output);
    EXPECT_EQ(counter.GetAllocations(), 0);
}

TEST_P(EveryPanner, IsRefusedAtARateOfZeroBeforeItTakesItsParameters)
{
    const auto pan = Fixed(0.2f);
    Panner panner;
    EXPECT_EQ(mMember.Create(mHost, kelomediatypes::kFrameRate_Zero, pan, &panner), kResult_Unsupported);
    EXPECT_FALSE(panner);
    // No setup was recorded, so the refusal must come before the parameters are touched.
    EXPECT_TRUE(pan->mSetups.empty());
}

TEST(PannerFactory, BuildsThePassThroughsAndRefusesWhatItHasNoPannerFor)
{
    Host host;
    // Each type with the number of channels it passes on.
    const std::map<int, unsigned> passThroughs{{0, 1}, {1, 2}, {2, 6}, {3, 32}, {19, 1}};
    for (const auto& [type, channels] : passThroughs) {
        const Panner panner = host.Pan(PanProcessorType(type))->Clone(kRate, 16);
        EXPECT_TRUE(panner->IsPassThrough());
        EXPECT_EQ(panner->GetOutputChannelLayout(), Layout(channels));
    }

    // Put into the result up front: a refused call must leave the caller's panner alone, which the
    // last line checks for both loops.
    const Panner earlier = host.PassThrough();
    Panner panner = earlier;
    for (const int type : {-1, 11, 12, 13, 18, 20})
        EXPECT_EQ(
            CreateAudioPanProcessorRenderer(host.mContext, kRate, PanProcessorType(type), true, {}, &panner),
            kResult_Unsupported)
            << type;
    // Each type with a number of output channels. -1 and 33 lie outside what the widest panner of
    // the table has, which is 32.
    for (const auto& [type, count] :
        {std::pair{0, 2}, {4, 2}, {8, 6}, {15, 32}, {11, -1}, {12, 33}, {13, 33}})
        EXPECT_EQ(CreateDirectAudioPanProcessorRenderer(
                      host.mContext, kRate, PanProcessorType(type), count, {}, true, {}, &panner),
            kResult_Unsupported)
            << type;
    EXPECT_EQ(panner, earlier);
}

TEST(PannerFactory, ReportsMissingParametersWhichThenReadAsTheCentre)
{
    // The reports are compared as whole strings, including the number after the function name, so
    // a change to the wording, the condition or that number has to be repeated here.
    const std::tuple<PanProcessorType, unsigned, const char*> rows[] = {
        {kPanProcessorType_StereoToStereo, 1, "Cx::AudioPannerStereoToStereo::Init:80 inParams.size() == 1"},
        {kPanProcessorType_MonoToStereo, 1, "Cx::AudioPannerMonoToStereo::Init:83 inParams.size() == 1"},
        {kPanProcessorType_Balance, 1, "Cx::AudioPannerBalance::Init:74 inParams.size() == 1"},
        {kPanProcessorType_MonoTo51, 4, "Cx::AudioPannerMonoTo51::Init:95 inParams.size() == 4"},
        {kPanProcessorType_StereoTo51, 4, "Cx::AudioPannerStereoTo51::Init:93 inParams.size() == 4"},
    };
    Host host;
    for (const auto& [type, count, report] : rows) {
        // Must exist before the panner is made, as the report comes from its creation.
        const ContractRecorder recorder;
        const Panner bare = host.Pan(type);
        EXPECT_EQ(recorder.Describe(), std::vector<std::string>{report});

        // The values that missing parameters must read as: the pan at 0.5 and, for the 5.1
        // panners, rear, centre and LFE level at 0.
        AudioParameterList neutral(count, Fixed(0.0f));
        neutral[0] = Fixed(0.5f);
        const AudioBuffer input = MakeBuffer(bare->GetNumInputChannels(), 9, Position);
        // Kept in a variable because SignalOf only refers to the buffer; a temporary would be gone
        // before Holds reads it.
        const AudioBuffer centred = Panned(Settled(host, host.Pan(type, neutral)), input);
        EXPECT_TRUE(Holds(Panned(bare, input), SignalOf(centred))) << report;
    }
}

} // namespace
} // namespace Cx::Testing
