#include "AudioRender/Tracks/TrackItemList.h"

#include <algorithm>
#include <utility>

namespace Cx {

TrackItemList::TrackItemList(const AudioTrackItemList& inItems)
{
    mItems.reserve(inItems.size());
    for (const auto& item : inItems) {
        mItems.push_back(
            {item, InterfaceRef<IAudioGenerator>(item), nullptr, kTime_Zero, Brel::Find<ItemPlace>(item)});
        Item& added = mItems.back();
        if (auto* primer = Brel::Find<IPrimingItem>(added.mGenerator);
            primer && primer->GetReach() > kTime_Zero) {
            added.mPrimer = primer;
            added.mReach = primer->GetReach();
            mMaxReach = std::max(mMaxReach, added.mReach);
        }
    }
}

TrackItemList TrackItemList::Clone() const
{
    AudioTrackItemList clones;
    for (const Item& item : mItems)
        clones.emplace_back(item.mGenerator->Clone());
    return TrackItemList(clones);
}

template <class Holds>
std::size_t TrackItemList::Search(
    std::size_t inFirst, std::size_t inNear, std::size_t inJump, const Holds& inHolds) const
{
    // The item sought lies from `low` to `high`, which is past the last if none holds.
    std::size_t low = inFirst;
    std::size_t high = mItems.size();
    const auto narrow = [&](std::size_t inIndex) {
        const bool holds = inHolds(mItems[inIndex]);
        if (holds)
            high = inIndex;
        else
            low = inIndex + 1;
        return holds;
    };
    const auto contains = [&](std::size_t inIndex) { return inIndex >= low && inIndex < high; };
    // Back from the near item if it holds, and on if it does not, in steps that double. Past the items near it,
    // play has jumped, and a jump, such as the host's wrap of its loop, nearly always lands where the last one
    // did: so the steps start again from there.
    std::size_t from = inNear;
    std::size_t jump = inJump;
    while (contains(from)) {
        const bool back = narrow(from);
        from = kNoJump;
        for (std::size_t step = 1; step <= high - low; step *= 2) {
            if (narrow(back ? high - step : low - 1 + step) != back)
                break;
            if (2 * step - 1 >= kNearItems && contains(jump)) {
                from = std::exchange(jump, kNoJump);
                break;
            }
        }
    }
    while (low < high)
        narrow(low + (high - low) / 2);
    return low;
}

std::size_t TrackItemList::Find(TickTime inTime) const
{
    return Search(0, mCurrentItem, mJumpItem, [&](const Item& inItem) { return inItem.GetEnd() > inTime; });
}

auto TrackItemList::GetItemsIn(TickTime inFrom, TickTime inTo) const -> std::span<const Item>
{
    const std::size_t first = Find(inFrom);
    const std::size_t end
        = Search(first, first, kNoJump, [&](const Item& inItem) { return inItem.GetStart() >= inTo; });
    return std::span(mItems).subspan(first, end - first);
}

auto TrackItemList::SeekAway(TickTime inTime, unsigned inMaxFrames, FrameRate inRate)
    -> std::optional<Stretch>
{
    const auto countFramesUntil = [&](TickTime inEdge) {
        if (inEdge <= inTime)
            return 0u;
        return static_cast<unsigned>(
            std::min<std::int64_t>((inEdge - inTime).ToFrame64(inRate), inMaxFrames));
    };

    // An item that has less than half a frame left is passed over. Of the items that end after the time, those
    // that are passed over come first, since the later of an item's start and end rises from item to item.
    const auto isPlayed = [&](const Item& inItem) {
        return countFramesUntil(inItem.GetStart()) > 0 || countFramesUntil(inItem.GetEnd()) > 0;
    };
    const std::size_t first = Find(inTime);
    const std::size_t index = Search(first, first, kNoJump, isPlayed);
    if (index == mItems.size()) {
        mCurrentItem = mItems.size() - 1;
        return std::nullopt;
    }
    if (index + kNearItems < mCurrentItem || index > mCurrentItem + kNearItems)
        mJumpItem = index;
    mCurrentItem = index;
    const Item& item = mItems[index];
    if (const unsigned gap = countFramesUntil(item.GetStart()))
        return Stretch{nullptr, gap};
    return Stretch{&item, countFramesUntil(item.GetEnd())};
}

void TrackItemList::Prefetch(const PrefetchRange& inRange, bool inSynchronous) const
{
    TickTime from = inRange.mStart;
    for (const Item& item : GetItems().subspan(Find(from))) {
        if (const TickTime start = item.GetStart(); start > from) {
            if (start >= inRange.mEnd)
                return;
            from = start;
        }
        const TickTime to = std::min(item.GetEnd(), inRange.mEnd);
        item.mGenerator->Prefetch(PrefetchRange{from, to} - item.GetOrigin(), inSynchronous);
        if (to == inRange.mEnd)
            return;
        from = to;
    }
}

} // namespace Cx
