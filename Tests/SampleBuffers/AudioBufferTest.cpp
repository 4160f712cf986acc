/*
 * Checks the sample buffers and their views, the delay ring and the conversions to and from
 * integer samples. A buffer has a use size that may be smaller than what it has allocated, and a
 * mask with one bit per channel that is known to be silent. Many tests aim at the bond between the
 * two: a flagged channel must really hold zeros, however its size changes or its samples are
 * copied. Views work on memory that belongs to a parent, so the tests also check that they stay
 * inside it and pass on the right flags.
 */
#include "Support/AllocationCounter.h"
#include "Support/Signals.h"

#include <Cantrix/Cantrix.h>

#include <cmath>
#include <cstring>

namespace Cx::Testing {
namespace {

using Samples = std::vector<float>;

TEST(AudioBuffer, GrowsOnlyWhileInUseAndKeepsItsSamples)
{
    AudioBuffer never;
    never.SetUseSize(1000);
    EXPECT_EQ(never.GetBufferSize(), 0u);

    AudioBuffer buffer = MakeBuffer(3, 101, Position);
    // At use size 0 the buffer is not in use, so the next call can only go back up to the 101
    // frames it has. From 101, asking for 1001 allocates anew.
    buffer.SetUseSize(0);
    buffer.SetUseSize(1000);
    EXPECT_EQ(buffer.GetBufferSize(), 101u);

    buffer.SetUseSize(1001);
    EXPECT_EQ(buffer.GetAllocatedSize(), 1001u);
    buffer.SetUseSize(101);
    // The samples have survived the move to the larger block.
    EXPECT_TRUE(Holds(buffer, Position));
    for (unsigned channel = 0; channel < 3; ++channel)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer[channel]) % 16, 0u);
}

TEST(AudioBuffer, FlaggedChannelsHoldZerosHoweverTheUseSizeRises)
{
    // Three ways to get longer: within the allocation, beyond it, and by a new shape.
    const std::function<void(AudioBuffer&)> rises[] = {
        [](AudioBuffer& ioBuffer) { ioBuffer.SetUseSize(512); },
        [](AudioBuffer& ioBuffer) { ioBuffer.SetUseSize(2000); },
        [](AudioBuffer& ioBuffer) { ioBuffer.Init(3, 300); },
    };
    for (const auto& rise : rises) {
        AudioBuffer buffer = MakeBuffer(2, 512, Position);
        // Only 100 of the 512 frames are in use when the buffer is zeroed, so old samples remain
        // behind them. They must not reappear while the flags say silence.
        buffer.SetUseSize(100);
        buffer.Zero();
        rise(buffer);
        EXPECT_TRUE(buffer.IsZero());
        EXPECT_TRUE(Holds(buffer, kSilence));
    }

    // A shell's mask is its own too, over memory that it cannot clear when it is assigned.
    std::vector<float> memory(2 * 512, 0.25f);
    float* channels[] = {memory.data(), memory.data() + 512};
    AudioBufferShell shell;
    shell.Init(2);
    shell.Assign(channels, 512);
    shell.NoLongerZero();
    shell.SetUseSize(100);
    shell.Zero();
    shell.SetUseSize(512);
    // The channels may already be flagged from the shorter Zero. Skipping them for that reason
    // would leave 0.25 in frames 100 to 511.
    shell.Zero();
    EXPECT_TRUE(Holds(shell, kSilence));
    EXPECT_TRUE(Holds(AudioBuffer(shell), kSilence));
}

TEST(AudioBuffer, IsSilentOnlyWhenEachOfItsOwnChannelsIsFlagged)
{
    EXPECT_TRUE(AudioBuffer().IsZero());
    // With 32 channels every bit of the mask is in use, where a mask built by shifting a 32-bit
    // one by the channel count would be undefined.
    for (const unsigned channels : {2u, 31u, 32u}) {
        AudioBuffer buffer = MakeBuffer(channels, 8, Position);
        for (unsigned channel = 0; channel < channels; ++channel) {
            // Seven of eight frames are not the whole channel, so no flag is set; the call with 8
            // below sets it.
            buffer.ZeroChannel(channel, 7);
            EXPECT_FALSE(buffer.IsChannelZero(channel));
            EXPECT_FALSE(buffer.IsZero());
            buffer.ZeroChannel(channel, 8);
        }
        EXPECT_TRUE(buffer.IsZero());
        buffer.NoLongerZero();
        EXPECT_EQ(FlagsOf(buffer), 0u);
    }
}

TEST(AudioBuffer, CopiesAndMixesFollowTheMask)
{
    // The source is {1, flagged, 3}; the destination starts as {10, 20, flagged, 40}.
    struct Case {
        const char* mName;
        std::function<void(AudioBuffer&, const AudioBuffer&)> mOperation;
        std::array<float, 4> mExpected;
        std::uint32_t mFlags;
    };
    // In the flags the lowest bit is channel 0, so 0b1010 after the plain assignment means
    // channels 1 and 3: one flagged in the source, the other absent from it. A set bit promises
    // silence, but a clear one promises nothing: after "certain" channel 1 is silent without a
    // flag, and a gain of 0 sets no new ones.
    const Case cases[] = {
        {"assign", [](auto& out, auto& in) { out = in; }, {1, 0, 3, 0}, 0b1010},
        {"scale", [](auto& out, auto& in) { out.CopyFromScale(in, 2); }, {2, 0, 6, 0}, 0b1010},
        {"scale by 0", [](auto& out, auto& in) { out.CopyFromScale(in, 0); }, {0, 0, 0, 0}, 0b1111},
        {"certain",
            [](auto& out, auto& in) { out.CopyCertainChannelsFrom(in, 7, AudioBuffer::Flags(0b1110)); },
            {0, 0, 3, 0}, 0b1001},
        {"channel", [](auto& out, auto& in) { out.CopyChannel(in, 0, 2); }, {10, 20, 1, 40}, 0},
        {"from no channel", [](auto& out, auto& in) { out.CopyChannel(in, 3, 0); }, {0, 20, 0, 40}, 0b0101},
        {"to no channel", [](auto& out, auto& in) { out.CopyChannel(in, 0, 4); }, {10, 20, 0, 40}, 0b0100},
        {"mix", [](auto& out, auto& in) { out += in; }, {11, 20, 3, 40}, 0},
        {"gain of 0", [](auto& out, auto&) { out *= 0; }, {0, 0, 0, 0}, 0b0100},
    };
    for (const Case& test : cases) {
        AudioBuffer source = MakeBuffer(3, 7, [](unsigned inChannel, auto) { return inChannel + 1.0f; });
        AudioBuffer buffer
            = MakeBuffer(4, 7, [](unsigned inChannel, auto) { return inChannel * 10 + 10.0f; });
        source.ZeroChannel(1, 7);
        buffer.ZeroChannel(2, 7);
        test.mOperation(buffer, source);
        EXPECT_TRUE(Holds(buffer, [&](unsigned inChannel, auto) { return test.mExpected[inChannel]; }))
            << test.mName;
        EXPECT_EQ(FlagsOf(buffer), test.mFlags) << test.mName;
    }
}

TEST(AudioBuffer, AShorterSourceLeavesTheRestAlone)
{
    AudioBuffer buffer = MakeBuffer(2, 4, Constant(9));
    // The source has one channel of two frames. Channel 1 has no counterpart and is silenced, but
    // only for those two frames, so it must not be flagged.
    buffer.CopyFrom(MakeBuffer(1, 2, Position));
    EXPECT_EQ(SamplesOf(buffer, 0), (Samples{1, 2, 9, 9}));
    EXPECT_EQ(SamplesOf(buffer, 1), (Samples{0, 0, 9, 9}));
    EXPECT_EQ(FlagsOf(buffer), 0u);
}

TEST(AudioBuffer, AGainThatIsNoNumberLeavesFlaggedChannelsSilent)
{
    AudioBuffer buffer = MakeBuffer(2, 2, Position);
    buffer.ZeroChannel(1, 2);
    // Zero times NaN is NaN, so flagged channels have to be skipped and not multiplied.
    buffer *= kPoison;
    EXPECT_TRUE(std::isnan(buffer[0][0]));
    EXPECT_EQ(SamplesOf(buffer, 1), (Samples{0, 0}));
}

TEST(AudioBuffer, ACopyOfAViewOwnsItsSamplesAndHasTheRightFlags)
{
    AudioBuffer parent = MakeBuffer(2, 8, Position);
    AudioSubBuffer view(2, parent, 4);
    view.Zero(); // sets the view's own, meaningless, mask
    Fill(view, Position);
    // Silences channel 1 underneath the view. The copy has to learn this from the parent, as the
    // view's own mask says nothing reliable.
    parent.ZeroChannel(1, 8);
    const AudioBuffer copy(view);
    EXPECT_EQ(FlagsOf(copy), 0b10u);
    EXPECT_EQ(SamplesOf(copy), (Samples{1, 2, 3, 4}));

    AudioBufferShell shell;
    shell.Init(1);
    shell.Assign(parent.GetFloatBuffers(), 3);
    EXPECT_FALSE(shell.IsSIMDAligned());
    const AudioBuffer copyOfShell(shell);
    // Clearing the parent afterwards proves that the copy has its own samples.
    parent.Zero();
    EXPECT_TRUE(copyOfShell.IsSIMDAligned());
    EXPECT_EQ(SamplesOf(copyOfShell), (Samples{1, 2, 3}));
}

TEST(AudioSubBuffer, WalksItsParentAndNeverLeavesIt)
{
    AudioBuffer parent = MakeBuffer(1, 10, Position);
    AudioSubBuffer view(1, parent, 1);
    EXPECT_EQ(view.GetAlignment(), 1);
    view.SetUseSize(3);
    // The view covers frames 1 to 3, so 2, 3, 4 become 4, 3, 2 in the parent.
    view.Reverse();
    // Moves the view to frame 8, past the three frames it had in use, which leaves it empty.
    view.ShiftOffset(7);
    EXPECT_EQ(view.GetBufferSize(), 0u);
    EXPECT_TRUE(view.IsSIMDAligned());
    view.SetUseSize(1);
    // Only two frames remain from there, so 500 is cut to 2, and the gain turns 9 and 10 into 18
    // and 20.
    view.SetUseSize(500);
    view *= 2;
    EXPECT_EQ(SamplesOf(parent), (Samples{1, 4, 3, 2, 5, 6, 7, 8, 18, 20}));

    // An offset equal to the parent's length leaves nothing to view.
    view.Assign(parent, 10);
    EXPECT_EQ(view.GetAllocatedSize(), 0u);
    view.Assign(parent, 0);
    view.Init(2);
    view.Assign(parent, 0);
    EXPECT_EQ(view.GetBufferSize(), 0u) << "It is now too wide for its parent, and points nowhere.";
}

TEST(AudioBufferViews, FlagTheirParentOnlyWhenTheyCoverIt)
{
    AudioBuffer parent = MakeBuffer(2, 8, Position);
    parent.SetUseSize(4);

    AudioSubBuffer view(2, parent, 2);
    view.SetUseSize(4); // as long as the parent, but not the same frames
    view.Zero();
    AudioBufferChannel channel(parent, 1);
    // One frame out of four, so silencing it must not flag the parent's channel.
    channel.SetUseSize(1);
    channel.Zero();
    EXPECT_EQ(FlagsOf(parent), 0u);

    channel.Assign(parent, 1);
    // A copy of the view still refers to the same parent and now covers the whole channel, so the
    // parent's flag is set.
    AudioBufferChannel(channel).Zero();
    EXPECT_EQ(FlagsOf(parent), 0b10u);
    view.Assign(parent, 0);
    view.Zero();
    EXPECT_TRUE(parent.IsZero());

    // Assigning to the view writes samples into the parent, which has to lose the flag for channel
    // 1.
    channel = MakeBuffer(1, 4, Position);
    EXPECT_EQ(FlagsOf(parent), 0b01u);
    // The parent has no channel 5, so the view is left without channels and counts as silent.
    channel.Assign(parent, 5);
    EXPECT_TRUE(channel.IsZero());
    EXPECT_EQ(channel.GetNumChannels(), 0u);
}

TEST(AudioBufferViews, NeedNoHeap)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    // Made before counting starts, since only the views are to do without the heap.
    AudioBuffer parent = MakeBuffer(32, 16, Position);
    const AllocationCounter counter;
    AudioSubBuffer view(32, parent, 3);
    AudioBufferShell shell;
    shell.Init(32);
    shell.Assign(view.GetFloatBuffers(), 4);
    shell.SetUseSize(100);
    AudioBufferChannel(shell, 31).SetUseSize(100);
    EXPECT_EQ(counter.GetAllocations(), 0);
}

TEST(AudioDelayBuffer, DelaysAnyBlocksFromSilence)
{
    for (const unsigned delay : {0u, 3u, 20u}) {
        AudioDelayBuffer ring;
        ring.Init(2, delay, 5);
        std::int64_t time = 0;
        // The blocks add up to 30 frames, so even a delay of 20 gives back real samples. They
        // include an empty block and several of the longest permitted length.
        for (const unsigned frames : {5, 1, 0, 4, 5, 5, 2, 5, 3}) {
            AudioBuffer block = MakeBuffer(2, frames);
            Fill(block, Position, time);
            // Writing comes before reading, so that a delay of 0 returns the block just written.
            ring.Write(block);
            ring.Read(block);
            EXPECT_TRUE(Holds(block, [&](unsigned inChannel, std::int64_t inFrame) {
                // With a delay of 3, the first frame of a block at time 5 is the input of frame 2;
                // frames before time 3 are silent.
                return time + inFrame < delay ? 0 : Position(inChannel, time + inFrame - delay);
            }));
            time += frames;
        }
        EXPECT_FALSE(ring.IsZero());
    }
}

TEST(AudioDelayBuffer, StaysInsideBothBuffersWhateverTheirShapes)
{
    AudioDelayBuffer ring;
    ring.Init(2, 3, 4);
    for (const unsigned channels : {1u, 3u}) {
        // 100 frames are far more than the ring was set up for, and 1 or 3 channels are fewer or
        // more than its 2.
        AudioBuffer block = MakeBuffer(channels, 100, Constant(1));
        ring.Write(block);
        ring.Read(block);
        EXPECT_TRUE(Holds(block, Constant(1)));
    }
    // Changing the delay resizes the ring and clears the ones written above.
    ring.SetDelay(5);
    EXPECT_EQ(ring.GetBufferSize(), 12u);
    EXPECT_TRUE(Holds(ring, kSilence));

    // Like every buffer, a ring can be filled from integers.
    const std::vector<short> samples(2 * 12, 16384);
    ring = samples.data();
    EXPECT_TRUE(Holds(ring, Constant(0.5f)));
}

// Covers every value of the stored type, provided that inFullScale is half the number of its
// values: for 128 that is -128 to 127. The values pass through a two-channel buffer, first
// interleaved and then as one array per channel.
template <class Stored>
void ExpectRoundTrip(int inFullScale)
{
    std::vector<Stored> samples(2 * inFullScale);
    for (int i = 0; i < 2 * inFullScale; ++i)
        samples[i] = static_cast<Stored>(i - inFullScale);
    std::vector<Stored> back(samples.size());
    AudioBuffer buffer = MakeBuffer(2, inFullScale);

    // The pointer type selects the layout: a pointer to samples means interleaved, an array of
    // pointers means separate channels.
    buffer = static_cast<const Stored*>(samples.data());
    EXPECT_TRUE(Holds(buffer, [&](unsigned inChannel, auto inFrame) {
        return static_cast<float>(2 * inFrame + inChannel - inFullScale) / inFullScale;
    }));
    buffer.Cast(back.data());
    EXPECT_EQ(back, samples);

    const Stored* planes[] = {samples.data(), samples.data() + inFullScale};
    // The two outputs are swapped, so a cast that ignored the pointers would be noticed. The
    // rotation below puts the halves back in order.
    Stored* backPlanes[] = {back.data() + inFullScale, back.data()};
    buffer = planes;
    buffer.Cast(backPlanes);
    std::rotate(back.begin(), back.begin() + inFullScale, back.end());
    EXPECT_EQ(back, samples);
}

TEST(SampleFormats, EveryIntegerSurvivesTheRoundTrip)
{
    ExpectRoundTrip<char>(128);
    ExpectRoundTrip<short>(32768);
}

TEST(SampleFormats, CastRoundsAwayFromZeroAndClips)
{
    // For 8 bits, 1/256 times 128 is 0.5 and rounds to 1, while 255/256 gives 127.5, which rounds
    // to 128 and is clipped to 127. For 16 bits, 65535/65536 gives 32767.5 and is clipped
    // likewise. NaN becomes 0.
    const std::tuple<float, int, int> cases[]
        = {{1 / 256.f, 1, 128}, {-1 / 256.f, -1, -128}, {255 / 256.f, 127, 32640},
            {65535 / 65536.f, 127, 32767}, {1.5f, 127, 32767}, {-INFINITY, -128, -32768}, {kPoison, 0, 0}};
    for (const auto& [sample, expected8, expected16] : cases) {
        // Starts at 1, so that an output left unwritten cannot pass for an expected 0.
        char as8 = 1;
        short as16 = 1;
        MakeBuffer(1, 1, Constant(sample)).Cast(&as8);
        MakeBuffer(1, 1, Constant(sample)).Cast(&as16);
        // Whether plain char is signed depends on the platform, so the comparison settles it.
        EXPECT_EQ(static_cast<signed char>(as8), expected8) << sample;
        EXPECT_EQ(as16, expected16) << sample;
    }
}

TEST(SampleFormats, Int32BecomesFloatInPlace)
{
    // Full scale is 2^31, so 2^30 gives 0.5. INT32_MAX has more digits than a float can hold and
    // rounds to exactly 1.
    std::int32_t samples[] = {1 << 30, INT32_MIN, INT32_MAX};
    ConvertInt32ToFloat32InPlace(samples, 3);
    Samples floats(3);
    // The array is still declared as integers, so its bytes are copied out and not read through a
    // float pointer.
    std::memcpy(floats.data(), samples, sizeof samples);
    EXPECT_EQ(floats, (Samples{0.5f, -1.0f, 1.0f}));
}

} // namespace
} // namespace Cx::Testing
