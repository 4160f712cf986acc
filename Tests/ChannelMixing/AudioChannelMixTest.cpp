/*
 * Checks the functions that mix between channel layouts, the selectors that pick one, and the
 * channel masks of a mixing matrix. Kernels are compared with one formula for each output sample,
 * over views at different offsets, because some weights depend on alignment. The mixdown type for
 * 5.1 is a setting that outlives a test, and the selector test expects the value that the last row
 * of the mixdown test restores.
 */
#include "Support/ContractRecorder.h"
#include "Support/Host.h"

namespace Cx::Testing {
namespace {

using namespace AudioChannelMix;

/// A frame of 5.1 from the point of view of one side, and the three weights that depend on alignment.
struct Terms {
    // The first six follow the channel order of the input. front and rear are those of the left or
    // of the right, depending on the output channel, so one formula serves both sides.
    float l, r, c, lfe, ls, rs, front, rear;
    float third, w, twoThirds;
};

struct Kernel {
    const char* mName;
    MixFunction mFunction;
    unsigned mNumOutputs;
    // The weights of each formula add up to about 1, so full scale in every channel stays full
    // scale: (0.75 + 0.5) * 0.8 = 1, or (1 + 2/6) * 0.75 = 1. The order of the additions matters
    // too, since float sums depend on it.
    float (*mFormula)(Terms);
};

constexpr float kSixth = 0.16666667f;

// clang-format off
const Kernel kKernels[] = {
    {"MonoToStereo", ACMMonoToStereoDefault, 2, [](Terms t) { return t.l; }},
    {"StereoToMono", ACMStereoToMonoDefault, 1, [](Terms t) { return (t.l + t.r) * 0.5f; }},
    {"FrontToMono", ACM51FrontToMono, 1, [](Terms t) { return (t.l + t.r + t.c) * t.third; }},
    {"FrontToStereo", ACM51FrontToStereo, 2, [](Terms t) { return (t.front * 0.75f + t.c * 0.5f) * 0.8f; }},
    {"FrontLFEToMono", ACM51FrontLFEToMono, 1,
        [](Terms t) { return ((t.l + t.r + t.c) * t.third + t.lfe * kSixth) * 0.85714f; }},
    {"FrontLFEToStereo", ACM51FrontLFEToStereo, 2,
        [](Terms t) { return (t.front * 0.75f + t.c * 0.5f + t.lfe * t.w) * 0.63157f; }},
    {"FrontRearToMono", ACM51FrontRearToMono, 1,
        [](Terms t) { return ((t.l + t.r + t.c) * t.third + (t.ls + t.rs) * kSixth) * 0.75f; }},
    {"FrontRearToStereo", ACM51FrontRearToStereo, 2,
        [](Terms t) { return (t.front * 0.75f + t.c * 0.5f + t.rear * t.w) * 0.63157f; }},
    {"FrontRearLFEToMono", ACM51FrontRearLFEToMono, 1,
        [](Terms t) { return ((t.ls + t.rs + t.lfe) * kSixth + (t.l + t.r + t.c) * t.third) * t.twoThirds; }},
    {"FrontRearLFEToStereo", ACM51FrontRearLFEToStereo, 2,
        [](Terms t) { return (t.front * 0.75f + t.c * 0.5f + (t.rear + t.lfe) * t.w) * 0.521739f; }},
};
// clang-format on

TEST(AudioChannelMix, KernelsAreExactWithTheWeightsOfTheirAlignmentAndWriteOnlyTheUseSize)
{
    // 37 is no multiple of 4, so one frame is left over after nine groups of four. It is also less
    // than the views hold, so a write behind the use size shows.
    constexpr unsigned kFrames = 37;
    const Signal noise = Noise(1);
    for (const Kernel& kernel : kKernels) {
        // Four float frames are 16 bytes and keep the alignment of frame 0, while 1 and 3 break
        // it. One misaligned side is enough to change the weights.
        for (const auto& [inputOffset, outputOffset] : {std::pair{0u, 4u}, {1u, 4u}, {0u, 3u}}) {
            SCOPED_TRACE(testing::Message() << kernel.mName << " " << inputOffset << " " << outputOffset);
            AudioBuffer source = MakeBuffer(6, 48, From(-std::int64_t{inputOffset}, noise));
            AudioBuffer target = MakeBuffer(kernel.mNumOutputs, 48, kSilence);
            target.Zero();
            AudioSubBuffer input(6, source, inputOffset);
            AudioSubBuffer output(kernel.mNumOutputs, target, outputOffset);
            input.SetUseSize(kFrames);
            output.SetUseSize(kFrames);
            kernel.mFunction(input, output);

            const bool aligned = inputOffset == 0 && outputOffset == 4;
            // Describes the view, not the buffer: frames before 0 and from 37 on must still be
            // silent.
            const Signal expected = [&](unsigned inSide, std::int64_t inFrame) {
                const auto at = [&](unsigned inChannel) { return noise(inChannel, inFrame); };
                const Terms terms{at(0), at(1), at(2), at(3), at(4), at(5), at(inSide), at(4 + inSide),
                    aligned ? 0.33333334f : 0.333333f, aligned ? 0.33333334f : 0.33f,
                    aligned ? 0.6666667f : 0.666666f};
                return inFrame >= 0 && inFrame < kFrames ? kernel.mFormula(terms) : 0.0f;
            };
            EXPECT_TRUE(Holds(target, From(-std::int64_t{outputOffset}, expected)));
        }
    }
}

TEST(AudioChannelMix, BuffersThatDoNotFitAreReportedAndSilenced)
{
    struct Case {
        unsigned mInputs, mOutputs, mOutputFrames;
    };
    // Each case breaks one demand of this kernel: six inputs, two outputs, and room for all 8
    // input frames. The recorder is new each time, so the one report belongs to that case.
    for (const Case misfit : {Case{5, 2, 8}, Case{6, 1, 8}, Case{6, 2, 7}}) {
        const ContractRecorder recorder;
        AudioBuffer output = MakeBuffer(misfit.mOutputs, misfit.mOutputFrames);
        ACM51FrontRearToStereo(MakeBuffer(misfit.mInputs, 8, Position), output);
        EXPECT_EQ(recorder.GetReports().size(), 1u);
        EXPECT_TRUE(Holds(output, kSilence));
    }
}

TEST(AudioChannelMix, CopiesGoByIndexAndOnlySameKeepsTheFlags)
{
    AudioBuffer input = MakeBuffer(4, 9, Position);
    input.ZeroChannel(2, 9);
    // In spite of their names these functions all copy channel n to channel n and zero an output
    // that has no input, here channel 4.
    for (const MixFunction copy : {ACMSame, ACM16ChannelToMono, ACM16ChannelToStereo, ACM16ChannelTo51,
             GetMixFunctionByChannels(32, 5)}) {
        AudioBuffer output = MakeBuffer(5, 9);
        copy(input, output);
        EXPECT_TRUE(Holds(output, [](unsigned inChannel, std::int64_t inFrame) {
            return inChannel == 2 || inChannel == 4 ? 0.0f : Position(inChannel, inFrame);
        }));
        // Bits 2 and 4 stand for the two silent channels. The other functions write the same zeros
        // but leave the flags down.
        EXPECT_EQ(FlagsOf(output), copy == ACMSame ? 0b10100u : 0u);
    }
}

TEST(AudioChannelMix, SelectorsAgreeOnTheStandardLayouts)
{
    // A pair that is not listed has no function, unless both sides are equal. The -1 shows that a
    // count without a function of its own gets the same general copy as 4.
    const std::map<std::pair<unsigned, unsigned>, MixFunction> known{{{1, 2}, ACMMonoToStereoDefault},
        {{2, 1}, ACMStereoToMonoDefault}, {{6, 1}, ACM51FrontToMono}, {{6, 2}, ACM51FrontToStereo},
        {{32, 1}, ACM16ChannelToMono}, {{32, 2}, ACM16ChannelToStereo}, {{32, 6}, ACM16ChannelTo51},
        {{32, 4}, GetMixFunctionByChannels(32, -1)}};
    const unsigned counts[] = {1, 2, 6, 32, 4}; // by channel type
    for (int from = 0; from < 5; ++from) {
        for (int to = 0; to < 5; ++to) {
            SCOPED_TRACE(testing::Message() << counts[from] << " to " << counts[to]);
            const auto entry = known.find({counts[from], counts[to]});
            const MixFunction expected = from == to ? ACMSame
                : entry == known.end()              ? nullptr
                                                    : entry->second;
            EXPECT_EQ(GetMixFunction(Layout(counts[from]), Layout(counts[to])), expected);
            EXPECT_EQ(GetMixFunction(Vq::AudioChannelType(from), Vq::AudioChannelType(to)), expected);
            // This selector knows no input of 4 channels, so even 4 to 4 gives null where the
            // other two give ACMSame.
            EXPECT_EQ(
                GetMixFunctionByChannels(counts[from], counts[to]), counts[from] == 4 ? nullptr : expected);
        }
    }

    // The legacy layout is not taken for the 5.1 of Layout(6). Of the inputs tried, only 32
    // channels can go to it, by the general copy.
    const AudioChannelLayout legacy = kelomediatypes::CreateLegacy51ChannelLayout();
    EXPECT_EQ(GetMixFunction(legacy, Layout(2)), nullptr);
    EXPECT_EQ(GetMixFunction(Layout(6), legacy), nullptr);
    EXPECT_EQ(GetMixFunction(Layout(32), legacy), GetMixFunctionByChannels(32, 4));
}

TEST(AudioChannelMix, TheMixdownTypeReachesSelectorsAndNewPannersOnly)
{
    Host host;
    // Made before the loop changes the type. A panner keeps the kernel it was created with and
    // hands it on to its clones, so this one stays with ACM51FrontToStereo.
    const Panner older = host.Pan(kPanProcessorType_51ToStereo);
    const AudioBuffer input = MakeBuffer(6, 8, Noise(2));
    const auto runsKernel = [&](const Panner& inPanner, MixFunction inKernel) {
        AudioBuffer panned = MakeBuffer(2, 8);
        AudioBuffer mixed = MakeBuffer(2, 8);
        inPanner->ProcessAudioData(input, panned);
        inKernel(input, mixed);
        return SamplesOf(panned, 1) == SamplesOf(mixed, 1);
    };

    // The last row puts the setting back.
    const std::tuple<unsigned, MixFunction, MixFunction> rows[]
        = {{0, ACM51FrontLFEToMono, ACM51FrontLFEToStereo}, {5, ACM51FrontLFEToMono, ACM51FrontLFEToStereo},
            {4, ACM51FrontRearLFEToMono, ACM51FrontRearLFEToStereo},
            {3, ACM51FrontLFEToMono, ACM51FrontLFEToStereo},
            {2, ACM51FrontRearToMono, ACM51FrontRearToStereo}, {1, ACM51FrontToMono, ACM51FrontToStereo}};
    // Types 0, 3 and 5 pick the same kernels. A failed check does not leave the loop, so the last
    // row is still reached.
    for (const auto& [type, toMono, toStereo] : rows) {
        SCOPED_TRACE(type);
        Set51MixdownType(type);
        EXPECT_EQ(GetMixFunctionByChannels(6, 1), toMono);
        EXPECT_TRUE(runsKernel(host.Pan(kPanProcessorType_51ToStereo), toStereo));
        EXPECT_TRUE(runsKernel(older->Clone(kRate, 16), ACM51FrontToStereo));
    }
}

TEST(AudioChannelMatrix, FoldsIntoMasksModulo32)
{
    // Channel 35 lands on bit 35 - 32 = 3, and 33 on bit 1. Channel 2 counts as an input although
    // it feeds nothing.
    const AudioChannelMatrix matrix{{0, {5}}, {2, {}}, {35, {5, 33}}};
    EXPECT_EQ(EnumerateInputChannels(matrix).GetBits(), 0b1101u);
    EXPECT_EQ(EnumerateOutputChannels(matrix).GetBits(), 0b100010u);
    EXPECT_TRUE(AudioMatrixToString(matrix).empty());
}

} // namespace
} // namespace Cx::Testing
