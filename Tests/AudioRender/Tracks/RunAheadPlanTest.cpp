/*
 * Checks which items of a track a `RunAheadPlan` offers frames to, and which frames, for pulls
 * near an item's edge or near the loop points. `OfferedItem` renders nothing and records its
 * offers instead; the plan first finds the items for a pull and then runs one part over them,
 * after which the records are compared item by item.
 */
#include "AudioRender/Tracks/RunAheadPlan.h"
#include "Support/Signals.h"

#include <gtest/gtest.h>

namespace Cx::Testing {
namespace {

/// An item at a place of its own that records what it is offered.
struct OfferedItem final
    : Brel::Implements<OfferedItem, IAudioGenerator, IAudioTrackRenderableItem, IPrimingItem> {
    // Frames `mFirst` up to but not including `mEnd` are counted from the start of the pull, and
    // not from the item.
    struct Offer {
        std::int64_t mPullStart; ///< in the item's own time
        unsigned mFirst, mEnd;
        RunAheadPart mPart;
        bool operator==(const Offer&) const = default;
    };

    OfferedItem(std::int64_t inStart, std::int64_t inEnd, std::int64_t inReach)
        : mStart(Frames(inStart))
        , mEnd(Frames(inEnd))
        , mReach(Frames(inReach))
    {
    }

    InterfaceRef<IAudioGenerator> Clone() override { return {}; }
    bool IsStateful() override { return true; }
    void Preroll() override {}
    void Prefetch(const PrefetchRange&, bool) override {}
    void GetAudio(const TickTime&, AudioBuffer&, bool) override {}
    void SetTimes(const TickTime&, const TickTime&, const TickTime&, const FrameRate&) override {}
    TickTime GetStart() override { return mStart; }
    TickTime GetEnd() override { return mEnd; }
    TickTime GetOrigin() override { return mStart; }
    unsigned GetFrameCount() override { return 0; }
    TickTime GetReach() override { return mReach; }
    void HearAlsoOver(const PrefetchRange&, TickTime, const PrefetchRange&) override {}
    // Called by the plan once it has found the item; keeping the offer as whole frames lets it be
    // compared exactly.
    void RunAhead(const OfferedPull& inPull, unsigned inFirst, unsigned inEnd, RunAheadPart inPart) override
    {
        mOffers.push_back({inPull.mStart.ToFrame64(kRate), inFirst, inEnd, inPart});
    }

    TickTime mStart, mEnd, mReach;
    std::vector<Offer> mOffers;
};

constexpr auto kBefore = IPrimingItem::RunAheadPart::kBeforeHeard;

TEST(RunAheadPlan, OffersTheReachBeforeAnItemAndWhatTheLoopMovesIntoItToTheItemsItReaches)
{
    // Items of 500 frames from 0 to 10000 on, each reaching 30 frames; the loop holds items 6 to 13.
    std::vector<InterfaceRef<OfferedItem>> items;
    // Holds the same objects as `items`, which keeps their concrete type so that the offers can be
    // read back.
    AudioTrackItemList list;
    for (std::int64_t start = 0; start < 10000; start += 500) {
        items.push_back(Brel::MakeRef<OfferedItem>(start, start + 500, 30));
        list.emplace_back(items.back());
    }
    TrackItemList track(list);
    const LoopPoints loop{Frames(3000), Frames(7000), true};

    struct Case {
        const char* mWhat;
        std::int64_t mStart;
        unsigned mFrames;
        bool mReverse;
        std::vector<std::pair<std::size_t, OfferedItem::Offer>> mOffers; ///< by item
    };
    // In the first case item 3 starts at 1500 and its reach at 1470. Seen from a pull at 1450 that
    // is frames 20 to 50, and the pull starts at -50 in the item's time. At the wrap, item 6 is
    // given the pull's place before the move: 6950 - 3000 = 3950.
    const Case cases[] = {
        {"the reach before the next item", 1450, 64, false, {{3, {-50, 20, 50, kBefore}}}},
        {"nothing near", 1100, 64, false, {}},
        {"in reverse, the reach after the item before", 986, 64, true, {{1, {486, 14, 44, kBefore}}}},
        // The last 30 frames of the pass read the first 30 of the loop, where item 6 starts.
        {"the wrap: only the items at the loop start", 6950, 50, false,
            {{6, {3950, 20, 50, kBefore}}, {14, {-50, 20, 50, kBefore}}}},
        {"the wrap in reverse: only the items at the end of the pass", 3000, 50, true,
            {{5, {500, 0, 30, kBefore}}, {13, {-3500, 0, 30, kBefore}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mWhat);
        // The items outlive the cases, so offers of the case before must go first.
        for (const auto& item : items)
            item->mOffers.clear();
        RunAheadPlan plan(loop, LoopWrap(loop, kRate), Frames(30), Frames(test.mStart), test.mFrames,
            test.mReverse, kRate, 1);
        plan.FindItems(track);
        plan.Run(kBefore);
        // Goes through all items, so one that is not named in the case must have been offered
        // nothing.
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::vector<OfferedItem::Offer> expected;
            for (const auto& [index, offer] : test.mOffers) {
                if (index == i)
                    expected.push_back(offer);
            }
            EXPECT_EQ(items[i]->mOffers, expected) << "item " << i;
        }
    }
}

} // namespace
} // namespace Cx::Testing
