#include "AudioRender/Tracks/TrackItemList.h"

#include <algorithm>

namespace Cx {

TrackItemList::TrackItemList(const AudioTrackItemList& inItems)
{
    mItems.reserve(inItems.size());
    for (const auto& item : inItems) {
        mItems.push_back({item, InterfaceRef<IAudioGenerator>(item), nullptr, kTime_Zero});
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

std::size_t TrackItemList::Find(TickTime inTime) const
{
    std::size_t index = mCurrentItem;
    while (index > 0 && inTime < mItems[index].mTimes->GetStart())
        --index;
    while (index < mItems.size() && inTime >= mItems[index].mTimes->GetEnd())
        ++index;
    return index;
}

auto TrackItemList::GetItemsIn(TickTime inFrom, TickTime inTo) const -> std::span<const Item>
{
    const std::size_t first = Find(inFrom);
    std::size_t end = first;
    while (end < mItems.size() && mItems[end].mTimes->GetStart() < inTo)
        ++end;
    return std::span(mItems).subspan(first, end - first);
}

auto TrackItemList::Seek(TickTime inTime, unsigned inMaxFrames, FrameRate inRate) -> std::optional<Stretch>
{
    const auto countFramesUntil = [&](TickTime inEdge) {
        if (inEdge <= inTime)
            return 0u;
        return static_cast<unsigned>(
            std::min<std::int64_t>((inEdge - inTime).ToFrame64(inRate), inMaxFrames));
    };

    // In playback the stretch nearly always lies inside the current item.
    const Item& current = mItems[mCurrentItem];
    if (current.mTimes->GetStart() <= inTime
        && inTime.AddFrames(inMaxFrames, inRate) <= current.mTimes->GetEnd())
        return Stretch{&current, inMaxFrames};

    // An item that has less than half a frame left is passed over.
    for (std::size_t index = Find(inTime); index < mItems.size(); ++index) {
        mCurrentItem = index;
        const Item& item = mItems[index];
        if (const unsigned gap = countFramesUntil(item.mTimes->GetStart()))
            return Stretch{nullptr, gap};
        if (const unsigned rest = countFramesUntil(item.mTimes->GetEnd()))
            return Stretch{&item, rest};
    }
    mCurrentItem = mItems.size() - 1;
    return std::nullopt;
}

void TrackItemList::Prefetch(const PrefetchRange& inRange, bool inSynchronous) const
{
    TickTime from = inRange.mStart;
    for (const Item& item : GetItems().subspan(Find(from))) {
        if (const TickTime start = item.mTimes->GetStart(); start > from) {
            if (start >= inRange.mEnd)
                return;
            from = start;
        }
        const TickTime to = std::min(item.mTimes->GetEnd(), inRange.mEnd);
        item.mGenerator->Prefetch(PrefetchRange{from, to} - item.mTimes->GetOrigin(), inSynchronous);
        if (to == inRange.mEnd)
            return;
        from = to;
    }
}

} // namespace Cx
