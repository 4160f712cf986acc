/*
 * Checks the base layer one facility at a time: interned strings, a recursive lock, a reusable
 * memory block, text conversion, a key/value store and contract checks. The tests have no fixture,
 * so each builds what it needs on its own stack. The string and lock tests run the same lambda on
 * a second thread and on the test's own thread to make them collide. The last two tests form a
 * pair: without a recorder a broken contract throws, and with one in scope it is reported and
 * execution goes on.
 */
#include "Support/AllocationCounter.h"
#include "Support/ContractRecorder.h"

#include <kelocore/Contract.h>
#include <kelocore/DebugDatabase.h>
#include <kelocore/ImmutableString.h>
#include <kelocore/RecursiveMutex.h>
#include <kelocore/RecycledMemory.h>
#include <kelocore/Strings.h>

#include <gtest/gtest.h>

#include <thread>

namespace kelocore {
namespace {

using utility::ImmutableString;

TEST(ImmutableString, EqualTextsAreOneObjectOnEveryThread)
{
    const ImmutableString kept("kept");
    EXPECT_EQ(kept.GetText(), "kept");
    EXPECT_NE(kept, ImmutableString("other"));
    EXPECT_EQ(ImmutableString(""), ImmutableString::sNullString);

    // "kept" stays referenced throughout, while nothing holds on to "comes and goes". Both threads
    // therefore create and drop that text at the same time, which is where a lookup could meet an
    // entry on its way out.
    const auto intern = [&] {
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(ImmutableString("kept"), kept);
            ASSERT_EQ(ImmutableString("comes and goes"), ImmutableString("comes and goes"));
        }
    };
    // Declared after the string and the lambda it uses, so it joins before either is destroyed.
    const std::jthread other(intern);
    intern();
}

TEST(RecursiveMutex, ExcludesOtherThreadsButNotItsOwner)
{
    threads::RecursiveMutex mutex;
    int count = 0;
    // The counter is a plain int, so only the lock keeps increments from being lost. The second
    // lock on the same thread would hang if the mutex did not let its owner in again.
    const auto add = [&] {
        for (int i = 0; i < 20000; ++i) {
            const threads::ScopedLock outer(mutex);
            const threads::ScopedLock inner(mutex);
            ++count;
        }
    };
    std::thread other(add);
    add();
    other.join();
    EXPECT_EQ(count, 40000);
}

TEST(RecycledMemory, KeepsABlockThatIsLargeEnough)
{
    SKIP_UNLESS_ALLOCATIONS_ARE_COUNTED();
    utility::RecycledMemory memory;
    const Cx::Testing::AllocationCounter counter;
    // 100 allocates, 40 and 100 fit into that block, and 101 needs a new one: two allocations,
    // with the old block freed.
    for (const std::size_t bytes : {100, 40, 100, 101})
        memory.Allocate(bytes);
    EXPECT_EQ(counter.GetAllocations(), 2);
    EXPECT_EQ(counter.GetLiveBlocks(), 1);
}

TEST(Strings, ConvertBothWaysAndReplaceWhatIsMalformed)
{
    const std::string narrow = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    const std::u16string wide = u"a\u00E9\u20AC\U0001D11E";
    EXPECT_EQ(utility::UTF8to16(narrow), wide);
    EXPECT_EQ(utility::UTF16to8(wide), narrow);

    // A stray continuation, a cut sequence, an overlong one, a surrogate, and one beyond the last code point.
    for (const std::string malformed : {"\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(utility::UTF8to16(malformed + "z"), u"\uFFFDz");
    // A high surrogate with no partner becomes U+FFFD, and the letter after it must not be
    // swallowed.
    EXPECT_EQ(utility::UTF16to8(std::u16string{0xD800, u'z'}), "\xEF\xBF\xBDz");
}

TEST(DebugDatabase, AnswersWithTheEntryOrTheDefault)
{
    auto& database = debug::DebugDatabase::Instance();
    // An empty value is still an entry; the default is for keys that are absent.
    database.SetEntry("Test.Key", "");
    EXPECT_EQ(database.GetEntry("Test.Key", "default"), "");
    database.RemoveEntry("Test.Key");
    EXPECT_EQ(database.GetEntry("Test.Key", "default"), "default");
}

TEST(Contract, ThrowsByDefaultNamingTheConditionAndItsFunction)
{
    try {
        KELO_EXPECTS(1 > 2, "Source", "Some::Function", 7);
        FAIL();
    } catch (const config::Error& error) {
        EXPECT_STREQ(error.what(),
            "An input contract violation has occurred! Expected \"1 > 2\" in Some::Function (Source:7).");
    }
}

TEST(Contract, GoesOnWhenTheHandlerReturns)
{
    const Cx::Testing::ContractRecorder recorder;
    EXPECT_TRUE(KELO_EXPECTS(2 > 1));
    EXPECT_FALSE(KELO_EXPECTS(1 > 2));
    // Must stay directly below the failing check, whose line it computes.
    const int line = __LINE__ - 1;
    EXPECT_FALSE(KELO_ENSURES(1 > 3));

    const auto& reports = recorder.GetReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].mLine, line);
    EXPECT_EQ(reports[0].mCode, 25);
    EXPECT_EQ(reports[1].mCode, 26);
    EXPECT_TRUE(
        reports[1].mMessage.ends_with("OutputContractViolation=An output contract violation has occurred!"));
}

} // namespace
} // namespace kelocore
