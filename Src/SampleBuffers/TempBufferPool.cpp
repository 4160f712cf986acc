/*
 * Reserving fills or enlarges a map entry in place, so an address found earlier leads to the new
 * buffer.
 */
#include "SampleBuffers/TempBufferPool.h"

namespace Cx {
namespace {

template <class Map>
const typename Map::mapped_type& FindEntry(const Map& inEntries, const TempBufferKey& inKey)
{
    // Static, as a reference to it is returned. A renderer that looks before it reserves gets this
    // address, which stays empty even when the key is reserved later.
    static constinit const typename Map::mapped_type kNothing;
    const auto entry = inEntries.find(inKey);
    return entry == inEntries.end() ? kNothing : entry->second;
}

} // namespace

void TempBufferPool::ReserveBuffer(const TempBufferKey& inKey, unsigned inFrames)
{
    InterfaceRef<StackAudioBuffer>& holder = mBuffers[inKey];
    if (holder && holder->GetBuffer().GetAllocatedSize() >= inFrames)
        return;
    // A `StackLease` holds a bare pointer, so a leased buffer must outlive its replacement.
    if (holder && holder->IsLeased())
        mReplacedInUse.push_back(holder);
    holder = Brel::MakeRef<StackAudioBuffer>(inKey.mNumChannels, inFrames);
}

void TempBufferPool::ReserveSubBuffer(const TempBufferKey& inKey)
{
    InterfaceRef<StackAudioSubBuffer>& holder = mSubBuffers[inKey];
    if (!holder)
        holder = Brel::MakeRef<StackAudioSubBuffer>(inKey.mNumChannels);
}

const InterfaceRef<StackAudioBuffer>& TempBufferPool::FindBuffer(const TempBufferKey& inKey) const
{
    return FindEntry(mBuffers, inKey);
}

const InterfaceRef<StackAudioSubBuffer>& TempBufferPool::FindSubBuffer(const TempBufferKey& inKey) const
{
    return FindEntry(mSubBuffers, inKey);
}

} // namespace Cx
