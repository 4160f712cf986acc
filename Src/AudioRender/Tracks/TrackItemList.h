#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "AudioRender/Context/AudioTrackRenderableItemMixin.h"
#include "AudioRender/Items/IPrimingItem.h"

#include <Cantrix/IAudioGenerator.h>
#include <Cantrix/IAudioTrackRenderableItem.h>

#include <cstdint>
#include <optional>
#include <span>

namespace Cx {

/// The items of a clip track, and the place among them that the last pull reached. A search starts there, where
/// play nearly always is, with steps that double until one passes what it seeks, and then halves them: so it
/// costs about twice the logarithm of how far it goes. A pull costs about the same however many items there
/// are. A search that goes further than a few items goes on from where the last jump landed, as the host's wrap
/// of its loop does at every pass: so a wrap costs a few steps, where a search from the loop end would read
/// items across the whole loop that no other part of the pull reads, each from memory.
///
/// The searches rely on the order of time: the starts of the items rise, and so do their ends, and none ends
/// after the next one starts. An item may be empty, or even end before its start.
class TrackItemList {
public:
    struct Item {
        InterfaceRef<IAudioTrackRenderableItem> mTimes;
        InterfaceRef<IAudioGenerator> mGenerator; ///< the same object
        IPrimingItem* mPrimer = nullptr;          ///< the same object, if it runs ahead of its place
        TickTime mReach;                          ///< if it does, how far
        const ItemPlace* mPlace = nullptr;        ///< the same object, if it is one of the engine's

        // Read at each call, since the host may place an item anew; the engine's own with no virtual call.
        TickTime GetStart() const { return mPlace ? mPlace->GetStart() : mTimes->GetStart(); }
        TickTime GetEnd() const { return mPlace ? mPlace->GetEnd() : mTimes->GetEnd(); }
        TickTime GetOrigin() const { return mPlace ? mPlace->GetOrigin() : mTimes->GetOrigin(); }
    };

    /// Some frames that lie in one item, or in the gap before one.
    struct Stretch {
        const Item* mItem; ///< null in a gap
        unsigned mFrames;  ///< at least 1
    };

    TrackItemList() = default;
    explicit TrackItemList(const AudioTrackItemList& inItems);

    TrackItemList Clone() const;

    std::span<const Item> GetItems() const { return mItems; }

    /// The items that lie at least partly in [`inFrom`, `inTo`), in the order of time. This costs as little as
    /// `Seek` near the place that the last pull reached.
    std::span<const Item> GetItemsIn(TickTime inFrom, TickTime inTo) const;

    /// The item that the last `Seek` reached.
    const Item& GetCurrentItem() const { return mItems[mCurrentItem]; }

    /// Whether the item that the last `Seek` reached holds all of [`inFrom`, `inTo`), as in playback it nearly
    /// always holds the next pull.
    bool HoldsInCurrentItem(TickTime inFrom, TickTime inTo) const
    {
        const Item& current = GetCurrentItem();
        return current.GetStart() <= inFrom && inTo <= current.GetEnd();
    }

    /// The furthest that an item runs ahead of its place.
    TickTime GetMaxReach() const { return mMaxReach; }

    /// Moves to `inTime`, and gives the stretch of at most `inMaxFrames` that starts there; none past the
    /// last item. There must be an item.
    std::optional<Stretch> Seek(TickTime inTime, unsigned inMaxFrames, FrameRate inRate)
    {
        // In playback the stretch nearly always lies inside the current item.
        const Item& current = mItems[mCurrentItem];
        if (current.GetStart() <= inTime && inTime.AddFrames(inMaxFrames, inRate) <= current.GetEnd())
            [[likely]]
            return Stretch{&current, inMaxFrames};
        return SeekAway(inTime, inMaxFrames, inRate);
    }

    /// Gives each item its share of the range, in its own time. There must be an item.
    void Prefetch(const PrefetchRange& inRange, bool inSynchronous) const;

private:
    /// `Seek` to a stretch outside the current item.
    std::optional<Stretch> SeekAway(TickTime inTime, unsigned inMaxFrames, FrameRate inRate);

    /// The first item that ends after `inTime`; the count of items if there is none.
    std::size_t Find(TickTime inTime) const;

    /// The first item from `inFirst` on that `inHolds`, which is false of the items before some item and true
    /// of it and all after it; the count of items if there is none. It starts at `inNear`, and if the item lies
    /// more than `kNearItems` from there, goes on from `inJump`.
    template <class Holds>
    std::size_t Search(
        std::size_t inFirst, std::size_t inNear, std::size_t inJump, const Holds& inHolds) const;

    /// How far from the place that the last pull reached a search looks before it takes play to have jumped. In
    /// reverse a pull starts up to twice its frames before the last one's end, so pulls of 64 frames stay within
    /// it over items of 9 frames or more.
    static constexpr std::size_t kNearItems = 15;
    static constexpr std::size_t kNoJump = SIZE_MAX;

    std::vector<Item> mItems;
    TickTime mMaxReach;
    std::size_t mCurrentItem = 0; ///< never past the last
    std::size_t mJumpItem = 0;    ///< where the last `Seek` that jumped landed, never past the last
};

} // namespace Cx
