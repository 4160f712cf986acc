/*
 * Checks the lowest generators of a graph: those that read a source or a stream, and the silent
 * one. What holds for both kinds of media is written once and run for each type; the rest covers
 * prefetching, waiting for data and sharing one object between threads. Two rules recur: nothing
 * is read before time zero, and a leaf without a key gets a clone of its own while one with a key
 * is shared. An offset here delays the media, so it is subtracted from the time pulled.
 */
#include "Support/Host.h"

#include <future>
#include <thread>

namespace Cx::Testing {
namespace {

using namespace CantrixFactory;

/// The source and the stream renderer are twins.
template <class Media>
class Leaf : public testing::Test {
protected:
    Host mHost;
    InterfaceRef<Media> mMedia = Brel::MakeRef<Media>();
};
using LeafMedia = testing::Types<Source, Stream>;
TYPED_TEST_SUITE(Leaf, LeafMedia);

TYPED_TEST(Leaf, PlaysFromTimeZeroInBothDirections)
{
    const Generator all = this->mHost.Play(this->mMedia);
    const Generator right = this->mHost.Play(this->mMedia, 1);
    // A single picked channel is given as mono: the media's channel 1 arrives on channel 0, and
    // the second channel of the buffer stays silent.
    const Signal rightAsMono
        = [](unsigned inChannel, auto inFrame) { return inChannel ? 0 : Position(1, inFrame); };
    // Blocks of 40 from these starts lie wholly before time zero, end on it, cross it, begin on it
    // and begin after it.
    for (const int start : {-100, -40, -7, 0, 9}) {
        for (const bool reverse : {false, true}) {
            const auto expected = [&](const Signal& inSignal) {
                return reverse ? BackFrom(start + 40, Started(inSignal)) : From(start, Started(inSignal));
            };
            EXPECT_TRUE(Holds(Pull(all, start, 40, {.mReverse = reverse}), expected(Position))) << start;
            EXPECT_TRUE(Holds(
                Pull(right, start, 40, {.mNumChannels = 2, .mReverse = reverse}), expected(rightAsMono)))
                << start;
        }
    }
}

TYPED_TEST(Leaf, BetweenFramesBeforeTimeZeroSoundsTheSameWhereverTheBlocksAreCut)
{
    // Frame f is heard at f - 10.5 frames: silence before zero, and then the media at that time, which rounds
    // halves away from zero, as it does for a block that starts there.
    const Signal heard = [](unsigned inChannel, std::int64_t inFrame) {
        // Frame 10 falls at -0.5 and is silent. Frame 11 falls at 0.5, which rounds to 1, and that
        // is 11 - 10.
        return inFrame < 11 ? 0.0f : Position(inChannel, inFrame - 10);
    };
    const TickTime start = Frames(-11) + Frames(1) * 0.5;
    for (const int channel : {kAllChannels, 1}) {
        const Generator leaf = this->mHost.Play(this->mMedia, channel);
        const Signal expected = channel == kAllChannels
            ? heard
            : [&](unsigned inChannel, std::int64_t inFrame) { return inChannel ? 0 : heard(1, inFrame); };
        // 64 leaves the pull whole, 11 cuts it at the first frame that sounds, and 7 cuts on both
        // sides of it, at 7 and 14.
        for (const unsigned block : {64u, 11u, 7u}) {
            for (const bool reverse : {false, true}) {
                const AudioBuffer out
                    = Pull(leaf, start, 64, {.mNumChannels = 2, .mReverse = reverse, .mBlocks = {block}});
                EXPECT_TRUE(Holds(out, reverse ? BackFrom(64, expected) : expected))
                    << channel << ", " << block << ", " << reverse;
            }
        }
    }
}

TYPED_TEST(Leaf, ReadsOnlyWhatLiesAfterTimeZero)
{
    for (const int channel : {kAllChannels, 0}) {
        const Generator leaf = this->mHost.Play(this->mMedia, channel);
        // This block ends at time zero and must not cause a read, so that each leaf adds only one
        // entry to the list below.
        EXPECT_TRUE(Pull(leaf, -10, 10).IsZero());
        // Of the 10 frames from -4 on, 6 lie after zero. A picked channel is read with all that a
        // largest block of 64 would leave, which is 60.
        Pull(leaf, -4, 10);
    }
    EXPECT_EQ(this->mMedia->mReads.Take(), (Spans{{0, 6}, {0, 60}}))
        << "To pick a channel it reads a largest block.";
}

TYPED_TEST(Leaf, IsSilentWithoutASourceOrSuchAChannel)
{
    for (const int channel : {kAllChannels, 0})
        EXPECT_TRUE(Pull(this->mHost.Play(InterfaceRef<TypeParam>(), channel), 0, 8).IsZero());
    for (const int channel : {2, -2})
        EXPECT_TRUE(Pull(this->mHost.Play(this->mMedia, channel), 0, 8).IsZero());
}

TYPED_TEST(Leaf, IsSharedByKeyAndOtherwiseClonedWithItsOffsetAndPlace)
{
    const auto key = Brel::MakeRef<Key>();
    const Generator shared = this->mHost.Play(this->mMedia, kAllChannels, key);
    // The key alone decides: other media and another channel are given, and the first leaf still
    // comes back.
    EXPECT_EQ(this->mHost.Play(Brel::MakeRef<TypeParam>(), 1, key), shared);
    EXPECT_EQ(shared->Clone(), shared);

    const Generator own = this->mHost.Play(this->mMedia, 1);
    Place(own, 5, 50);
    InterfaceRef<IOffsetablePreview>(own)->AddOffset(Frames(3));
    const Generator clone = own->Clone();
    // Moves the original only, as the clone was made with the offset of 3. At frame 10 the clone
    // reads 7 and the original 3; channel 1 of the signal lies 100'000 above channel 0, hence the
    // values below. The place from 5 to 50 makes the 45 frames.
    InterfaceRef<IOffsetablePreview>(own)->AddOffset(Frames(4));
    EXPECT_TRUE(Holds(Pull(own, 10, 8), From(100'003)));
    EXPECT_TRUE(Holds(Pull(clone, 10, 8), From(100'007)));
    EXPECT_EQ(Item(clone)->GetFrameCount(), 45u);
}

TYPED_TEST(Leaf, TellsTheLayoutOfWhatItGivesAsDoesItsClone)
{
    // Media of each width that has a standard layout, given whole or as one channel.
    for (const unsigned width : {1u, 2u, 4u, 6u, 8u, 32u}) {
        for (const int channel : {kAllChannels, 0}) {
            const Generator leaf = this->mHost.Play(Brel::MakeRef<TypeParam>(width), channel);
            const unsigned given = channel == kAllChannels ? width : 1;
            // The clone has to tell the layout without having been pulled.
            for (const Generator& generator : {leaf, leaf->Clone()}) {
                const InterfaceRef<IAudioGeneratorPrivate> format(generator);
                EXPECT_EQ(format->GetChannelLayout(), Layout(given)) << width << " channels, " << channel;
                EXPECT_EQ(format->GetNumChannels(), given) << width << " channels, " << channel;
            }
        }
    }
}

TEST(SourceRenderer, PrefetchesWhatLiesAfterTimeZero)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const Generator leaf = host.Play(source);
    InterfaceRef<IOffsetablePreview>(leaf)->AddOffset(Frames(10));
    // Less the offset of 10, the first range ends at zero and is dropped, the second is cut to 0
    // to 5, and the third becomes 20 to 40. A reversed range and an empty one ask for nothing.
    for (const auto& [start, end] : Spans{{-20, 10}, {0, 15}, {30, 50}, {50, 30}, {30, 30}})
        leaf->Prefetch({Frames(start), Frames(end)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{0, 5}, {20, 20}}));

    host.mPrefetcher
        = {.mPending = true, .mRanges = {{Frames(11), Frames(13)}}, .mLoopStart = {}, .mLoopEnd = {}};
    // The pending range from 11 to 13 becomes 1 to 3 and is asked for again at each of the two
    // blocks, because it stays pending.
    Pull(leaf, 0, 16, {.mBlocks = {8}});
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{1, 2}, {1, 2}}));
}

TEST(Leaves, BlockOnlyOutsideRealtime)
{
    for (const bool realtime : {false, true}) {
        Host host({.mRealtime = realtime});
        const auto key = Brel::MakeRef<Key>(); // which a source and a stream cannot share
        const auto source = Brel::MakeRef<Source>();
        const auto stream = Brel::MakeRef<Stream>();
        Pull(host.Play(source, kAllChannels, key), 0, 8);
        Pull(host.Play(stream, kAllChannels, key), 0, 8);
        EXPECT_EQ(source->mWasAskedToWait, !realtime);
        EXPECT_EQ(stream->mBlockingReads, realtime ? 0 : 1);
        // One read shows that the stream got a renderer of its own and not that of the source with
        // the same key.
        EXPECT_EQ(stream->mReads.Take().size(), 1u);
    }
}

TEST(StreamRenderer, IsSilentFromTheAvailableEndOn)
{
    Host host;
    const auto stream = Brel::MakeRef<Stream>();
    stream->mAvailableEnd = Frames(10);
    const Generator leaf = host.Play(stream);
    // Only the start of a block is compared with the available end: from 9 on all 8 frames are
    // read, though the end is 10. A block that starts at 10 is silent and causes no read.
    EXPECT_TRUE(Holds(Pull(leaf, 9, 8), From(9)));
    EXPECT_TRUE(Pull(leaf, 10, 8).IsZero());
    EXPECT_EQ(stream->mReads.Take().size(), 1u);

    // Once the stream is complete, the available end no longer holds anything back.
    stream->mIsComplete = true;
    EXPECT_TRUE(Holds(Pull(leaf, 10, 8), From(10)));
}

TEST(StreamRenderer, PrefetchesOnTheWorkerUnlessItMustBeDoneAtOnce)
{
    for (const bool synchronous : {false, true}) {
        Host host;
        // The callback shares ownership of the promise, because the worker may still be inside
        // `set_value` when the test has its answer and leaves this scope.
        const auto served = std::make_shared<std::promise<std::pair<Span, std::thread::id>>>();
        const auto stream = Brel::MakeRef<Stream>();
        stream->mOnPrefetch = [served](Span inSpan) {
            served->set_value({inSpan, std::this_thread::get_id()});
        };
        auto answer = served->get_future();

        host.Play(stream)->Prefetch({Frames(-5), Frames(20)}, synchronous);
        // Waits until the prefetch has been served, on whichever thread, and so must come after it
        // was asked for.
        const auto [span, thread] = answer.get();
        EXPECT_EQ(span, Span(0, 20));
        EXPECT_EQ(thread == std::this_thread::get_id(), synchronous);
    }
}

TEST(StreamRenderer, ThrowsIfTheStreamChangesItsWidth)
{
    Host host;
    const auto stream = Brel::MakeRef<Stream>();
    const Generator leaf = host.Play(stream, 0);
    // The leaf was built for the former width, so the change must show up at the next pull as an
    // exception and not as samples from the wrong channels.
    stream->mNumChannels = 6;
    EXPECT_THROW(Pull(leaf, 0, 8), Brel::NullInterfaceException);
}

TEST(SilentRenderer, IsOneObjectWithTheLatestLayout)
{
    const Generator first = Create<IAudioGenerator>(CreateSilentRenderer, Layout(2));
    const Generator second = Create<IAudioGenerator>(CreateSilentRenderer, Layout(6));
    // Changes the layout seen through `first` as well, since both refer to the same object.
    EXPECT_EQ(first->Clone(), second);
    EXPECT_EQ(InterfaceRef<IAudioGeneratorPrivate>(first)->GetChannelLayout(), Layout(6));
    EXPECT_TRUE(Pull(first, 0, 8, {.mNumChannels = 32}).IsZero());
}

TEST(SilentRenderer, CanBeMadeAndDroppedOnSeveralThreads)
{
    const auto use = [](unsigned inNumChannels) {
        for (int i = 0; i < 3000; ++i) {
            const InterfaceRef<IAudioGeneratorPrivate> format(
                Create<IAudioGenerator>(CreateSilentRenderer, Layout(inNumChannels)));
            // The other thread may replace the layout at any moment, so either one may be read,
            // but never a mixture of the two. Dropping the reference in every round also lets the
            // last release meet a new creation.
            const AudioChannelLayout layout = format->GetChannelLayout();
            ASSERT_TRUE(layout == Layout(2) || layout == Layout(32));
        }
    };
    // Joins when the test ends, so neither thread outlives `use`, and the two loops run side by
    // side.
    const std::jthread other(use, 2);
    use(32);
}

} // namespace
} // namespace Cx::Testing
