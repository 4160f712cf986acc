/*
 * Checks the code that sends input channels to output channels by a matrix: panners, the processor
 * that rewrites a buffer in place, and the buffer's own mixing and copying. A matrix maps an input
 * to its outputs, while the expected `Sums` are turned the other way, with one list of inputs for
 * each output. Samples are compared first and the silence flags apart from them, because a channel
 * can hold zeroes without being flagged. Buffers are mostly 9 frames long.
 */
#include "AudioRender/Panner/Panning.h"
#include "Support/ContractRecorder.h"

#include <algorithm>
#include <cmath>

namespace Cx::Testing {
namespace {

/// The flags of so many channels, of which exactly those without an input are silent.
std::uint32_t FlagsOfUnfed(const Sums& inSums, unsigned inNumChannels)
{
    // A channel past the end of the list counts as unfed, so a row may stop at its last fed
    // channel. For {{0}, {}} and 3 channels, channel 1 is empty and channel 2 is not listed, which
    // gives 0b110. The shift allows at most 32 channels.
    std::uint32_t flags = 0;
    for (unsigned channel = 0; channel < inNumChannels; ++channel)
        flags |= std::uint32_t{channel >= inSums.size() || inSums[channel].empty()} << channel;
    return flags;
}

TEST(RoutingPanner, SumsTheAssignedInputsAndSilencesTheOtherOutputsAtEveryBalance)
{
    struct Case {
        const char* mName;
        PanProcessorType mType;
        AudioChannelMatrix mMatrix;
        Sums mSums;
        unsigned mNumSpareOutputs = 0; ///< of the output buffer, beyond the panner's own
    };
    // Outputs that the panner does not have are dropped, even where the buffer is wide enough to
    // hold them: with 7 outputs and 2 spare ones, output 8 exists but must stay silent. In the row
    // of pairs, 0 also feeds 1, the odd 3 stays alone, 6 has no partner among 7 outputs, and 8 is
    // dropped.
    const Case cases[] = {
        {"5.1 ends at 6", kPanProcessorType_MonoTo51, {{0, {2, 4, 6}}}, {{}, {}, {0}, {}, {0}}},
        {"no such input", kPanProcessorType_MonoTo51, {{1, {0}}}, {}},
        {"even outputs become pairs", kPanProcessorType_MonoTo16Channel, {{0, {0, 3, 6, 8}}},
            {{0}, {0}, {}, {0}, {}, {}, {0}}},
        {"mono, nothing assigned", kPanProcessorType_MonoTo16Channel, {}, {}},
        {"stereo is not widened", kPanProcessorType_StereoTo16Channel, {{0, {0, 3}}, {1, {3, 4}}},
            {{0}, {}, {}, {0, 1}, {1}}},
        {"a wider output, assigned beyond the count", kPanProcessorType_StereoTo16Channel,
            {{0, {0}}, {1, {8}}}, {{0}}, 2},
        {"centre and LFE", kPanProcessorType_51To16Channel, {{2, {1}}, {3, {1, 7}}, {5, {6}}},
            {{}, {2, 3}, {}, {}, {}, {}, {5}}},
        {"5.1 into a wider output, assigned beyond the count", kPanProcessorType_51To16Channel, {{2, {1, 7}}},
            {{}, {2}}, 2},
    };
    // The balance turns down the far side only. The expected gains fit sqrt(2 * (1 - balance)) on
    // the left above the middle, so 0.75 gives sqrt(0.5) there and leaves the right at 1.
    const float half = std::sqrt(0.5f);
    Host host;
    for (const Case& row : cases) {
        for (const auto& [balance, left, right] :
            {std::tuple{0.5f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.75f, half, 1.0f}}) {
            SCOPED_TRACE(testing::Message() << row.mName << " at " << balance);
            const Panner panner = Settled(host, host.Route(row.mType, 7, row.mMatrix, {Fixed(balance)}));
            const unsigned outputs = panner->GetNumOutputChannels();
            AudioBuffer output = MakeBuffer(outputs + row.mNumSpareOutputs, 9);
            panner->ProcessAudioData(MakeBuffer(panner->GetNumInputChannels(), 9, Position), output);
            // Every type is given the balance, but the types to or from 5.1 must ignore it, so
            // their sums are expected unscaled.
            const bool balances = row.mType == kPanProcessorType_MonoTo16Channel
                || row.mType == kPanProcessorType_StereoTo16Channel;
            EXPECT_TRUE(Holds(
                output, balances ? Balanced(left, right, SumsOf(row.mSums)) : SumsOf(row.mSums), 0.02f));
            // The spare channels are silent, but need not be flagged so.
            const std::uint32_t own = (std::uint64_t{1} << outputs) - 1;
            // For 7 outputs the mask is 0b1111111. It is shifted in 64 bits because a shift by 32
            // would be undefined in 32.
            EXPECT_EQ(FlagsOf(output) & own, FlagsOfUnfed(row.mSums, outputs));
        }
    }
}

TEST(RoutingPanner, MonoTo51ReportsAnEmptyMatrixAtEveryBlock)
{
    Host host;
    const Panner panner = host.Route(kPanProcessorType_MonoTo51, -1, {});
    const ContractRecorder recorder;
    AudioBuffer input = MakeBuffer(1, 9, Position);
    EXPECT_TRUE(Holds(Panned(panner, input), kSilence));
    // The second block is silent, and the empty matrix must be reported for it as well, hence two
    // equal reports.
    input.Zero();
    Panned(panner, input);
    EXPECT_EQ(recorder.Describe(),
        std::vector<std::string>(
            2, "Cx::AudioPannerMonoTo51Direct::ProcessAudioData:155 !mInputChannelAssignment.empty()"));
}

TEST(ChannelPicker, KeepsTheFirstChannelsWithTheirFlags)
{
    Host host;
    AudioBuffer input = MakeBuffer(32, 9, Position);
    input.ZeroChannel(3, 9);
    const AudioBuffer output = Panned(host.Pan(kPanProcessorType_16ChannelTo51), input);
    EXPECT_TRUE(Holds(output, SumsOf({{0}, {1}, {2}, {}, {4}, {5}})));
    EXPECT_EQ(FlagsOf(output), 0b1000u);
}

TEST(DefaultMultiChannelPanner, CopiesByTheMatrixIfItFitsAndZeroesWhatIsLeft)
{
    struct Case {
        const char* mName;
        unsigned mFrom, mTo;
        AudioChannelMatrix mMatrix;
        Sums mSums;
    };
    // The matrix is obeyed in the rows where it has two entries, the smaller of the two channel
    // counts; with one or three, channels are copied straight across. Nothing is summed: an input
    // goes to its lowest output only, so 4 reaches 0 but not 1, and where two inputs name output 5
    // the later one replaces the earlier.
    const Case cases[] = {
        {"too few entries", 2, 6, {{0, {4}}}, {{0}, {1}}},
        {"too many entries", 6, 2, {{0, {1}}, {1, {0}}, {2, {0}}}, {{0}, {1}}},
        {"the lowest output", 6, 2, {{0, {1}}, {4, {0, 1}}}, {{4}, {0}}},
        {"the later input", 2, 6, {{0, {5}}, {1, {5}}}, {{}, {}, {}, {}, {}, {1}}},
        {"an empty entry", 2, 2, {{0, {}}, {1, {1}}}, {{}, {1}}},
        {"no such channels", 2, 2, {{0, {40}}, {5, {0}}}, {}},
    };
    Host host;
    for (const Case& row : cases) {
        const AudioBuffer output
            = Panned(host.Convert(row.mFrom, row.mTo, row.mMatrix), MakeBuffer(row.mFrom, 9, Position));
        EXPECT_TRUE(Holds(output, SumsOf(row.mSums))) << row.mName;
        // Outputs without an input are zeroed but not flagged, unlike those of the routing
        // panners.
        EXPECT_EQ(FlagsOf(output), 0u) << row.mName;
    }
}

TEST(DefaultMultiChannelPanner, NamesA51LayoutInAnyOrderAndNoOtherOfSixChannels)
{
    AudioChannelLayout reordered = Layout(6);
    std::reverse(reordered.begin(), reordered.end());
    AudioChannelLayout doubled = Layout(6);
    // Now one channel appears twice and another is missing, so a count of six alone must not pass
    // for 5.1.
    doubled[5] = doubled[4];
    const std::pair<AudioChannelLayout, Vq::AudioChannelType> cases[] = {
        {Layout(6), Vq::kAudioChannelType_51},
        {reordered, Vq::kAudioChannelType_51},
        {doubled, Vq::kAudioChannelType_Unknown},
        {Layout(32), Vq::kAudioChannelType_16Channel},
    };
    Host host;
    for (const auto& [layout, type] : cases) {
        Panner panner;
        ASSERT_EQ(CantrixFactory::CreateDefaultMultiChannelAudioPanProcessorRenderer(
                      host.mContext, kRate, {}, true, {}, layout, Layout(2), &panner),
            kResult_Success);
        EXPECT_EQ(panner->GetInputChannelType(), type);
    }
}

TEST(ChannelMatrixProcessor, ReplacesEachChannelByTheSumOfItsInputs)
{
    // The swap fails if a channel is overwritten before it has been read as an input. In the
    // second row, input 7 and output 31 lie outside the three channels of the buffer and are
    // ignored, and output 2 adds inputs 0 and 2. An empty matrix silences everything.
    const std::pair<AudioChannelMatrix, Sums> cases[] = {
        {{{0, {1}}, {1, {0}}}, {{1}, {0}}},
        {{{0, {0, 2, 31}}, {2, {2}}, {7, {1}}}, {{0}, {}, {0, 2}}},
        {{}, {}},
    };
    Host host;
    for (const auto& [matrix, sums] : cases) {
        const Processor original = host.Matrix(matrix);
        for (const Processor& processor : {original, original->Clone(kRate, 64, 16)}) {
            AudioBuffer buffer = MakeBuffer(3, 9, Position);
            processor->ProcessAudioData(buffer);
            EXPECT_TRUE(Holds(buffer, SumsOf(sums)));
            EXPECT_EQ(FlagsOf(buffer), FlagsOfUnfed(sums, 3));
        }
    }
}

TEST(ChannelMatrixProcessor, RefusesAnOutputAbove31AndARateOfZero)
{
    Host host;
    Processor processor;
    // Output 0 is valid in each call, so a single bad output is enough to refuse the whole matrix.
    const auto create = [&](FrameRate inRate, std::uint64_t inOutput) {
        return CantrixFactory::CreateAudioChannelMatrixRenderer(
            host.mContext, inRate, {{0, {0, inOutput}}}, &processor);
    };
    EXPECT_EQ(create(kRate, 32), kResult_Unsupported);
    EXPECT_EQ(create(kRate, ~std::uint64_t{0}), kResult_Unsupported);
    EXPECT_EQ(create(kelomediatypes::kFrameRate_Zero, 1), kResult_Unsupported);
    EXPECT_FALSE(processor);
}

TEST(Routing, WritesIntoAChannelFlaggedSilentByCopyingWhateverItHolds)
{
    // The destination is NaN under its flags, as scratch memory is after `Zero` found it flagged already.
    struct Case {
        const char* mName;
        std::function<void(Host&, AudioBuffer&, AudioBuffer&)> mWrite;
        Sums mSums; ///< of the channels written; the others are not looked at
        unsigned mNumOutputs = 3;
    };
    const Case cases[] = {
        {"mix", [](Host&, auto& in, auto& out) { out += in; }, {{0}, {1}, {2}}},
        {"mix into one channel",
            [](Host&, auto& in, auto& out) {
                // Only channel 1 gets the stale value and the flag back, so that the mix meets one
                // flagged channel among others that hold real zeroes.
                const float stale = out[1][0];
                Fill(out, kSilence);
                std::fill_n(out[1], 9, stale);
                out.SetChannelZero(1);
                out.Mix(in);
            },
            {{0}, {1}, {2}}},
        {"mix through channel views",
            [](Host&, auto& in, auto& out) { AudioBufferChannel(out, 2).Mix(AudioBufferChannel(in, 0)); },
            {{}, {}, {0}}},
        {"copy a channel", [](Host&, auto& in, auto& out) { out.CopyChannel(in, 2, 0); }, {{2}}},
        {"certain channels",
            [](Host&, auto& in, auto& out) { out.CopyCertainChannelsFrom(in, 9, AudioBuffer::Flags(0b10)); },
            {{}, {1}}},
        {"direct assignment, one input and two",
            [](Host& ioHost, auto& in, auto& out) {
                // Output 2 has one input and output 1 has two, of which the first must be copied
                // and only the second added.
                ioHost.Route(kPanProcessorType_51To16Channel, 6, {{0, {2}}, {1, {1}}, {2, {1}}})
                    ->ProcessAudioData(in, out);
            },
            {{}, {1, 2}, {0}}, 16},
    };
    Host host;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mName);
        AudioBuffer input = MakeBuffer(6, 9, Position);
        AudioBuffer output = MakeBuffer(row.mNumOutputs, 9);
        output.SetChannelsZero(AudioBuffer::Flags::Lowest(kMaxAudioBufferChannels));
        row.mWrite(host, input, output);
        for (unsigned channel = 0; channel < row.mSums.size(); ++channel) {
            if (row.mSums[channel].empty())
                continue;
            EXPECT_FALSE(output.IsChannelZero(channel)) << channel;
            // Adding to a stale NaN gives NaN, which equals nothing, so the exact comparison fails
            // for a channel that was added to instead of overwritten.
            for (unsigned frame = 0; frame < 9; ++frame)
                EXPECT_EQ(output[channel][frame], SumsOf(row.mSums)(channel, frame)) << channel;
        }
    }
}

TEST(Routing, ABlockThatOutgrowsTheScratchIsReportedAndSilenced)
{
    // The blocks of 9 frames are one longer than the host allows. The panner and the matrix
    // processor must each report this once and give silence, not the 8 frames that would fit.
    Host host({.mMaxBlock = 8});
    const AudioChannelMatrix swap{{0, {1}}, {1, {0}}};
    const ContractRecorder recorder;
    AudioBuffer block = MakeBuffer(2, 9, Position);
    EXPECT_TRUE(Holds(Panned(host.Route(kPanProcessorType_StereoTo16Channel, 2, swap), block), kSilence));
    host.Matrix(swap)->ProcessAudioData(block);
    EXPECT_TRUE(Holds(block, kSilence));
    EXPECT_EQ(recorder.GetReports().size(), 2u);
}

} // namespace
} // namespace Cx::Testing
