#include "Support/Host.h"

namespace Cx::Testing {
namespace {

/// Frames 10 to 29 play a source from its frame 5, and frames 40 to 49 another, doubled, from its start.
float Edit(unsigned inChannel, std::int64_t inFrame)
{
    if (inFrame >= 10 && inFrame < 30)
        return Position(inChannel, inFrame - 5);
    return inFrame >= 40 && inFrame < 50 ? 2 * Position(inChannel, inFrame - 40) : 0.0f;
}

TEST(ClipTrack, PlaysItsItemsAtTheirOwnTimesHoweverItIsPulled)
{
    Host host;
    const Item first = Place(host.RealtimeItem(host.Play()), 10, 30, 5);
    const Item second = Place(host.Play(2, Scaled(2)), 40, 50, 40);
    const Item empty = CreateSilentAudioTrackRenderableItem(Frames(10), Frames(10), kRate);
    const Item tail = CreateSilentAudioTrackRenderableItem(Frames(50), kTime_Max, kRate);

    // With a filler from the beginning of time, and with nothing before the first clip.
    for (const Generator& track :
        {host.ClipTrack({empty, first, second}), host.BareTrack({first, second, tail})}) {
        for (const std::vector<unsigned>& blocks : {std::vector{64u}, {1}, {7, 0, 23}}) {
            EXPECT_TRUE(Holds(Pull(track, -4, 64, {.mBlocks = blocks}), From(-4, Edit)));
            EXPECT_TRUE(
                Holds(Pull(track, -4, 64, {.mReverse = true, .mBlocks = blocks}), BackFrom(60, Edit)));
        }
    }
}

TEST(ClipTrack, GivesAFrameThatStraddlesACutToTheNearerItem)
{
    Host host;
    const Generator track
        = host.ClipTrack({Place(host.Play(2, Constant(1)), 0, 4), Place(host.Play(2, Constant(2)), 4, 99)});
    for (const auto& [fraction, cut] : {std::pair{0.25, 4}, {0.75, 3}}) {
        AudioBuffer out = MakeBuffer(2, 8);
        track->GetAudio(Frames(1) * fraction, out, false);
        EXPECT_TRUE(Holds(out, [cut = cut](auto, auto inFrame) { return inFrame < cut ? 1 : 2; }));
    }
}

TEST(ClipTrack, PlaysTheRightItemsAfterAJumpOfAnyLength)
{
    // Clips of 1 to 19 frames, some touching and some with gaps, empty items at cuts and in gaps, and each clip
    // a constant of its own. A pull that starts within half a frame after a frame plays from that frame, and
    // one that starts later from the next.
    Host host;
    std::vector<std::pair<std::int64_t, std::int64_t>> clips;
    AudioTrackItemList items;
    for (std::int64_t i = 0, frame = 0; i < 60; ++i) {
        const std::int64_t end = frame + 1 + i * 7 % 19;
        items.push_back(Place(host.Play(2, Constant(static_cast<float>(i + 1))), frame, end));
        clips.emplace_back(frame, end);
        frame = end + (i % 3 == 0 ? i % 11 : 0);
        if (i % 4 == 1)
            items.push_back(CreateSilentAudioTrackRenderableItem(Frames(frame), Frames(frame), kRate));
    }
    const auto edit = [&](unsigned, std::int64_t inFrame) {
        const auto clip = std::ranges::find_if(
            clips, [&](const auto& inClip) { return inFrame >= inClip.first && inFrame < inClip.second; });
        return clip == clips.end() ? 0.0f : static_cast<float>(clip - clips.begin() + 1);
    };
    const Generator track = host.ClipTrack(items);

    // Jumps of every length, both ways, each from where the last pull started, over the edit and beyond its ends.
    constexpr std::int64_t kJumps[] = {2, -3, 0, 41, -17, 389, -1, 5, -611, 120, 7, -250, 1, 20};
    std::int64_t frame = 0;
    for (int pull = 0; pull < 280; ++pull) {
        frame = (frame + kJumps[pull % std::size(kJumps)] + 760) % 740 - 20;
        const double fraction = pull % 3 * 0.375;
        const auto frames = static_cast<unsigned>(1 + pull * 7 % 40);
        EXPECT_TRUE(Holds(
            Pull(track, Frames(frame) + Frames(1) * fraction, frames), From(frame + (fraction > 0.5), edit)))
            << frames << " frames from " << frame << " and " << fraction;
    }
}

/// A host's item of silence that counts how often the engine reads its place.
struct CountedItem final : Brel::Implements<CountedItem, IAudioGenerator, IAudioTrackRenderableItem> {
    CountedItem(std::int64_t inStart, std::int64_t inEnd)
        : mStart(Frames(inStart))
        , mEnd(Frames(inEnd))
    {
    }

    InterfaceRef<IAudioGenerator> Clone() override { return {}; }
    bool IsStateful() override { return false; }
    void Preroll() override {}
    void Prefetch(const PrefetchRange&, bool) override {}
    void GetAudio(const TickTime&, AudioBuffer& outBuffer, bool) override { outBuffer.Zero(); }
    void SetTimes(const TickTime&, const TickTime&, const TickTime&, const FrameRate&) override {}
    TickTime GetStart() override { return ++mReads, mStart; }
    TickTime GetEnd() override { return ++mReads, mEnd; }
    TickTime GetOrigin() override { return ++mReads, mStart; }
    unsigned GetFrameCount() override { return 0; }

    TickTime mStart, mEnd;
    int mReads = 0;
};

TEST(ClipTrack, FindsWhereALoopWrapsByReadingTheItemsNearThereAlone)
{
    // 400 items of 50 frames, and a loop over 360 of them, played in blocks of 64 frames forwards and in
    // reverse. From the second pass on, the wrap lands where the last one did and finds its item from there,
    // reading only the items near where play was and where it lands, not items across the loop.
    constexpr std::int64_t kLoopStart = 1000, kLoopEnd = 19'000;
    constexpr unsigned kBlock = 64;
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "in reverse" : "forwards");
        Host host;
        host.mPrefetcher.mLoopStart = Frames(kLoopStart);
        host.mPrefetcher.mLoopEnd = Frames(kLoopEnd);
        host.mPrefetcher.mLoopActive = true;
        std::vector<Brel::InterfaceRef<CountedItem>> items;
        AudioTrackItemList list;
        for (std::int64_t frame = 0; frame < 20'000; frame += 50)
            list.emplace_back(items.emplace_back(Brel::MakeRef<CountedItem>(frame, frame + 50)));
        const Generator track = host.ClipTrack(list);
        AudioBuffer buffer;
        buffer.Init(2, kBlock);
        const auto pull = [&](std::int64_t inFrame, unsigned inFrames) {
            buffer.SetUseSize(inFrames);
            track->GetAudio(Frames(inFrame), buffer, reverse);
        };
        const auto isNearALoopPoint = [&](std::size_t inItem) {
            const auto frame = static_cast<std::int64_t>(inItem) * 50;
            return std::min(std::abs(frame - kLoopStart), std::abs(frame - kLoopEnd)) <= 20 * 50;
        };
        for (int pass = 0; pass < 3; ++pass) {
            for (auto& item : items)
                item->mReads = 0;
            // The first block of a pass in the order of play, which the host's wrap enters.
            const std::int64_t first = reverse ? kLoopEnd - kBlock : kLoopStart;
            pull(first, kBlock);
            for (std::size_t i = 0; pass > 0 && i < items.size(); ++i)
                EXPECT_TRUE(items[i]->mReads == 0 || isNearALoopPoint(i))
                    << "item " << i << ", pass " << pass;
            for (std::int64_t block = 1; block < (kLoopEnd - kLoopStart) / kBlock; ++block)
                pull(reverse ? first - block * kBlock : first + block * kBlock, kBlock);
            const auto rest = static_cast<unsigned>((kLoopEnd - kLoopStart) % kBlock);
            pull(reverse ? kLoopStart : kLoopEnd - rest, rest);
        }
    }
}

TEST(ClipTrack, IsSilentPastItsLastItemAndComesBack)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const Generator track = host.BareTrack({Place(host.Play(source), 0, 20)});
    EXPECT_TRUE(Pull(track, 16, 8).IsZero());
    track->Prefetch({Frames(2), Frames(99)}, false);
    EXPECT_EQ(source->mPrefetches.Take(), (Spans{{2, 18}}));
    EXPECT_TRUE(Holds(Pull(track, 12, 8), From(12)));
}

TEST(ClipTrack, IsSilentWithNoItemsOrTwo)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    for (const AudioTrackItemList& items :
        {AudioTrackItemList(), {Place(host.Play(source), 0, 9), Place(host.Play(source), 9, 99)}}) {
        host.BareTrack(items)->Prefetch({kTime_Zero, Frames(8)}, false);
        EXPECT_TRUE(Pull(host.BareTrack(items), 0, 8).IsZero());
    }
    EXPECT_EQ(source->mPrefetches.Take(), Spans());
}

TEST(ClipTrack, CutsAPrefetchAtItsItems)
{
    Host host;
    const auto source = Brel::MakeRef<Source>();
    const Generator track = host.BareTrack({Place(host.Play(source), 10, 20, -100),
        Place(host.Play(source), 20, 30, -200), Place(host.Play(source), 40, 50, -300)});
    Pull(track, 45, 1);
    const std::pair<Span, Spans> cases[] = {{{42, 44}, {{342, 2}}},
        {{0, 45}, {{110, 10}, {220, 10}, {340, 5}}}, {{25, 35}, {{225, 5}}}, {{31, 39}, {}}, {{50, 60}, {}}};
    for (const auto& [range, expected] : cases) {
        track->Prefetch({Frames(range.first), Frames(range.second)}, false);
        EXPECT_EQ(source->mPrefetches.Take(), expected);
    }
}

TEST(ClipTrack, IsReplacedBySilenceOnlyIfItCanNeverBeHeard)
{
    const auto isReplaced = [](bool inRealtime, const Keyframes& inOff, bool inSends) {
        Host host({.mRealtime = inRealtime});
        AudioProcessorList processors{host.Fader({Fixed(1)}), host.Fader({Fixed(1), Automated(inOff)})};
        if (inSends)
            processors.push_back(host.Send({}));
        return !Brel::Find<IAudioRecordCompletion>(host.ClipTrack(host.Play(), {.mProcessors = processors}));
    };
    EXPECT_TRUE(isReplaced(false, {{0, 1}}, false));
    EXPECT_FALSE(isReplaced(true, {{0, 1}}, false));
    EXPECT_FALSE(isReplaced(false, {{0, 1}}, true));
    EXPECT_FALSE(isReplaced(false, {{0, 1}, {500, 0}}, false));
    EXPECT_FALSE(isReplaced(false, {{0, 0}}, false));
}

TEST(TrackItem, IsAlignedToFrames)
{
    const TickTime third = Frames(1) * (1 / 3.0);
    const std::tuple<TickTime, TickTime, std::int64_t, unsigned> cases[]
        = {{Frames(2) + third, Frames(9) - third, 9, 7}, {Frames(2), Frames(2), 2, 1},
            {Frames(2), Frames(1), 1, 0xFFFFFFFF}, {Frames(2), Frames(1ll << 33), 1ll << 33, 0xFFFFFFFF}};
    for (const auto& [start, end, endFrame, count] : cases) {
        const Item item(Generator(CreateSilentAudioTrackRenderableItem(start, end, kRate))->Clone());
        EXPECT_TRUE(IsSilentAudioTrackRenderableItem(item));
        EXPECT_EQ(item->GetOrigin(), Frames(2));
        EXPECT_EQ(item->GetEnd(), Frames(endFrame));
        EXPECT_EQ(item->GetFrameCount(), count);
    }
    EXPECT_FALSE(IsSilentAudioTrackRenderableItem(nullptr));
    EXPECT_FALSE(IsSilentAudioTrackRenderableItem(Item(Host().Play())));
}

} // namespace
} // namespace Cx::Testing
