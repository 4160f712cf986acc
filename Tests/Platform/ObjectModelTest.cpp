/*
 * Checks the reference-counted object model with a small class that offers two interfaces, one of
 * them through a mixin. The references convert between interfaces by querying the object, compare
 * by the object's identity and not by pointer value, and destroy it when the last reference goes.
 * A second class refuses every query, which shows what happens when no identity can be had.
 */
#include <Brel/Allocator.h>
#include <Brel/Implements.h>
#include <Brel/ObjectPtr.h>

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

namespace Brel {
namespace {

struct IFirst : BrelUnknown {
    static constexpr InterfaceID kInterfaceID{"00000000-0000-0000-0000-000000000001"};
};

struct ISecond : BrelUnknown {
    static constexpr InterfaceID kInterfaceID{"00000000-0000-0000-0000-000000000002"};
    virtual int GetAnswer() = 0;
};

// Thing does not implement this one. Its ID differs from that of IFirst in the first digit only,
// so a comparison that skips part of the ID would find it by mistake.
struct IAbsent : BrelUnknown {
    static constexpr InterfaceID kInterfaceID{"10000000-0000-0000-0000-000000000001"};
};

// Supplies the answer on behalf of Thing, and has an ID of its own so that it can be queried for
// like an interface.
struct SecondMixin : Extends<ISecond> {
    static constexpr InterfaceID kInterfaceID{"00000000-0000-0000-0000-000000000003"};
    int GetAnswer() override { return 42; }
};

struct Thing final
    : Implements<Thing, IFirst, SecondMixin>
    , Allocated<Thing> {
    static constexpr InterfaceID kInterfaceID{"00000000-0000-0000-0000-000000000004"};
    // Shared by every Thing in the process, so a test that reads it has to reset it first.
    static inline int sDestroyed = 0;
    ~Thing() override { ++sDestroyed; }
};

struct Faceless final : Implements<Faceless, IFirst> {
    Result FindInterface(const InterfaceID&, void** outObject) override
    {
        *outObject = nullptr;
        return kResult_NoInterface;
    }
};

// Faceless declares no ID of its own, and the one belonging to IFirst must not be taken for it.
static_assert(!Identified<Faceless>, "A class must not pass for its interface.");
static_assert(InterfaceID("01020304-0506-0708-090a-0b0c0d0e0f10")
    == InterfaceID(0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}));

TEST(ObjectModel, EveryInterfaceLeadsToEveryOther)
{
    const auto thing = MakeRef<Thing>();
    const InterfaceRef<IFirst> first = thing;
    const InterfaceRef<ISecond> second(first);

    EXPECT_EQ(second->GetAnswer(), 42);
    EXPECT_EQ(Find<SecondMixin>(first), thing.Get());
    EXPECT_EQ(Find<Thing>(second), thing.Get());
    EXPECT_EQ(Find<BrelUnknown>(second), first.Get());
    EXPECT_FALSE(InterfaceRef<IAbsent>(second));

    // Starts out non-null, so the null below proves that a failed query clears the output.
    void* found = &found;
    EXPECT_EQ(second->QueryInterface(IAbsent::kInterfaceID, &found), static_cast<Result>(0xA00A0001));
    EXPECT_EQ(found, nullptr);
}

TEST(ObjectModel, TheLastReferenceThroughAnyInterfaceDestroysOnce)
{
    Thing::sDestroyed = 0;
    InterfaceRef<IFirst> first = MakeRef<Thing>()->GetSelfRef();
    void* queried = nullptr;
    // The raw pointer now owns a reference that no smart reference knows of; the explicit Release
    // further down gives it back.
    ASSERT_EQ(first->QueryInterface(ISecond::kInterfaceID, &queried), kResult_Success);
    InterfaceRef<ISecond> second(std::move(first));
    // Assigning a copy of itself must leave the count balanced.
    second = InterfaceRef(second);
    second = nullptr;
    EXPECT_EQ(Thing::sDestroyed, 0);

    static_cast<ISecond*>(queried)->Release();
    EXPECT_EQ(Thing::sDestroyed, 1);
}

TEST(ObjectModel, ReferencesCompareByIdentityAndServeAsKeys)
{
    const InterfaceRef<IFirst> first = MakeRef<Thing>();
    const InterfaceRef<ISecond> second(first);
    const auto other = MakeRef<Thing>();

    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
    EXPECT_FALSE(first == InterfaceRef<ISecond>());
    EXPECT_TRUE(InterfaceRef<IFirst>() == InterfaceRef<ISecond>());
    // Comparing needs the identity of both sides, and Faceless does not give one.
    EXPECT_THROW((void)(first == MakeRef<Faceless>()), IllegalComparisonException);

    // The first two keys are one object seen through two interfaces, so the second insertion finds
    // its key taken.
    EXPECT_EQ((std::map<InterfaceRef<BrelUnknown>, int>{{first, 1}, {second, 2}, {other, 3}}.size()), 2u);
    EXPECT_EQ((std::unordered_set<InterfaceRef<BrelUnknown>>{first, second, other}.size()), 2u);
}

TEST(ObjectModel, UsingAnEmptyReferenceThrows)
{
    EXPECT_THROW(InterfaceRef<ISecond>()->GetAnswer(), NullInterfaceException);
    EXPECT_THROW(*ObjectPtr<int>(), NullInterfaceException);
}

} // namespace
} // namespace Brel
