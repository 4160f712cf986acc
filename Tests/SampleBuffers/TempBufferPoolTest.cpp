/*
 * Checks that a pool keeps one buffer holder for each distinct key and does not shrink it, and
 * that two leases of one holder can be alive at once.
 */
#include "SampleBuffers/TempBufferPool.h"

#include "Support/Signals.h"

#include <set>

namespace Cx::Testing {
namespace {

using kelocore::utility::ImmutableString;

TEST(TempBufferPool, SharesByKeyAndKeepsTheLargestReservation)
{
    const auto pool = Brel::MakeRef<TempBufferPool>();
    const ImmutableString name("A");
    const TempBufferKey keys[] = {
        {2, 0, 0, name}, {6, 0, 0, name}, {2, 1, 0, name}, {2, 0, 1, name}, {2, 0, 0, ImmutableString("B")}};
    std::set<InterfaceRef<StackAudioBuffer>> holders;
    for (const TempBufferKey& key : keys) {
        // The key has no holder until the first reservation, so leasing what the pool finds for it
        // throws.
        EXPECT_THROW(StackAudioBufferLease(pool->FindBuffer(key), 1), Brel::NullInterfaceException);
        pool->ReserveBuffer(key, 1024);
        holders.insert(pool->FindBuffer(key));
    }
    EXPECT_EQ(holders.size(), std::size(keys));

    // The slot is the address of the pool's own reference, so it has to stay valid and up to date
    // through the later reservations.
    const TempBufferSlot slot = &pool->FindBuffer(keys[0]);
    pool->ReserveBuffer(keys[0], 512);
    EXPECT_EQ((*slot)->GetBuffer().GetAllocatedSize(), 1024u);
    pool->ReserveBuffer(keys[0], 2048);
    EXPECT_EQ((*slot)->GetBuffer().GetAllocatedSize(), 2048u);
}

TEST(TempBufferPool, ANestedLeaseGetsASpareThatIsKept)
{
    const auto holder = Brel::MakeRef<StackAudioBuffer>(2u, 64u);
    const float* spare = nullptr;
    for (int round = 0; round < 2; ++round) {
        const StackAudioBufferLease outer(holder, 16);
        EXPECT_EQ(&outer.GetBuffer(), &holder->GetBuffer());
        EXPECT_TRUE(Holds(outer.GetBuffer(), kSilence));
        Fill(outer.GetBuffer(), Position);

        const StackAudioBufferLease inner(holder, 64);
        EXPECT_EQ(inner.GetBuffer().GetBufferSize(), 64u);
        EXPECT_TRUE(Holds(outer.GetBuffer(), Position));
        // The exchange returns the sample pointer of the round before. That is null in round 0, so
        // the comparison is false; in round 1 it is the same address again.
        EXPECT_EQ(std::exchange(spare, inner.GetBuffer()[1]) == inner.GetBuffer()[1], round == 1);
    }
}

} // namespace
} // namespace Cx::Testing
