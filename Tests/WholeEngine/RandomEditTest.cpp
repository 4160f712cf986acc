// Each test builds a random edit for each of many seeds, plays it in two ways that must sound the same, and
// compares them bit for bit. CANTRIX_FIRST_SEED and CANTRIX_SEED_COUNT in the environment choose the seeds.

#include "WholeEngine/RandomEdit.h"

#include "Support/AllocationCounter.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

/// The settings that repeat the running trial, if there is one.
std::string sHowToRepeat;

/// For what ends the process without GoogleTest's trace: a sanitizer, or a library's assertion.
void PrintHowToRepeat(int = 0)
{
    std::fputs(sHowToRepeat.c_str(), stderr);
}

} // namespace

extern "C" [[gnu::visibility("default")]] void __asan_on_error()
{
    PrintHowToRepeat();
}

extern "C" [[gnu::visibility("default")]] void __ubsan_on_report()
{
    PrintHowToRepeat();
}

namespace Cx::Testing {
namespace {

/// From so many seeds on, every kind of part is expected to occur.
constexpr std::uint64_t kDefaultSeedCount = 300;

std::uint64_t GetSetting(const char* inName, std::uint64_t inDefault)
{
    const char* text = std::getenv(inName);
    return text ? std::stoull(text) : inDefault;
}

/// A stretch that is played in one go.
struct Take {
    std::int64_t mStart;
    unsigned mFrames;
    PullOptions mOptions;
};

/// One seed of one test.
class Trial {
public:
    Trial(std::uint64_t inSeed, Features inAllowed)
        : mDice(inSeed)
        , mRecipe{mDice.Seed(), inAllowed, !mDice.OneIn(3)}
        , mEdit(mRecipe)
    {
    }

    std::vector<unsigned> PickBlocks()
    {
        const int largest = static_cast<int>(mEdit.GetContext().GetMaxBufferSize());
        std::vector<unsigned> blocks(5);
        for (unsigned& block : blocks)
            block = mDice.Pick(
                {largest, mDice.Between(1, 4), mDice.Between(1, largest), mDice.Between(1, largest)});
        return blocks;
    }

    /// The first runs through most of the edit. The others go on from the one before, or seek.
    std::vector<Take> PickTakes(bool inMayReverse)
    {
        std::vector<Take> takes(4);
        std::int64_t end = mDice.Between(-30, 60);
        for (Take& take : takes) {
            const bool isFirst = &take == takes.data();
            take.mStart = isFirst || mDice.OneIn(3) ? end : mDice.Between(-30, RandomEdit::kLength);
            take.mFrames = isFirst ? RandomEdit::kLength / 2 : mDice.Between(1, RandomEdit::kLength / 3);
            take.mOptions = {.mReverse = inMayReverse && mDice.OneIn(4), .mBlocks = PickBlocks()};
            end = take.mStart + take.mFrames;
        }
        return takes;
    }

    /// A take over a few passes of the edit's loop, if it has one, from a little before the loop.
    std::optional<Take> PickLoopedTake()
    {
        const Prefetcher& loop = mEdit.GetLoop();
        if (!loop.mLoopActive)
            return std::nullopt;
        const auto loopStart = static_cast<int>(loop.mLoopStart.ToFrame64(kRate));
        const auto pass = static_cast<int>((loop.mLoopEnd - loop.mLoopStart).ToFrame64(kRate));
        return Take{mDice.Between(loopStart - 30, loopStart),
            static_cast<unsigned>(mDice.Between(2 * pass, 3 * pass)), {.mBlocks = PickBlocks()}};
    }

    /// Now and then, in the edit and its twin alike.
    void ThrowSwitches(RandomEdit& ioTwin)
    {
        if (mDice.OneIn(2)) {
            const std::uint64_t seed = mDice.Seed();
            mEdit.ThrowSwitches(seed);
            ioTwin.ThrowSwitches(seed);
        }
    }

    /// NaN equals nothing, so this also finds poison that is heard.
    void ExpectSame(const AudioBuffer& inOne, const AudioBuffer& inOther, const Take& inTake)
    {
        const auto other
            = [&](unsigned inChannel, std::int64_t inFrame) { return inOther[inChannel][inFrame]; };
        EXPECT_TRUE(Holds(inOne, other)) << "in the take from frame " << inTake.mStart;
        mHasSounded = mHasSounded || !Holds(inOne, kSilence);
    }

    Dice mDice;
    RandomEdit::Recipe mRecipe;
    RandomEdit mEdit;
    bool mHasSounded = false;
};

/// Ends the building, as a host does before it plays.
void Start(const RandomEdit& inEdit)
{
    inEdit.GetContext().ReleaseConstructor();
    inEdit.GetTop()->Preroll();
}

/// `Pull` checks the silence flags of each block, and that nothing is written beyond it.
AudioBuffer Play(const Generator& inTop, const Take& inTake)
{
    inTop->Prefetch({Frames(inTake.mStart), Frames(inTake.mStart + inTake.mFrames)}, true);
    return Pull(inTop, inTake.mStart, inTake.mFrames, inTake.mOptions);
}

AudioBuffer Play(const RandomEdit& inEdit, const Take& inTake)
{
    AudioBuffer sound = Play(inEdit.GetTop(), inTake);
    EXPECT_TRUE(std::isfinite(inEdit.GetPeakSeen())) << "A meter or an effect has seen poison";
    return sound;
}

/// Plays a take as a host that loops does: a pull that reaches the loop's end is cut there, and play goes on
/// at the loop's start.
AudioBuffer PlayLooped(const RandomEdit& inEdit, const Take& inTake)
{
    const auto loopStart = inEdit.GetLoop().mLoopStart.ToFrame64(kRate);
    const auto loopEnd = inEdit.GetLoop().mLoopEnd.ToFrame64(kRate);
    AudioBuffer sound;
    std::int64_t time = inTake.mStart;
    for (unsigned done = 0; done < inTake.mFrames;) {
        Take part = inTake;
        part.mStart = time;
        part.mFrames = std::min<unsigned>(inTake.mFrames - done, static_cast<unsigned>(loopEnd - time));
        const AudioBuffer played = Play(inEdit, part);
        if (done == 0)
            sound.Init(played.GetNumChannels(), inTake.mFrames);
        AudioSubBuffer into(sound.GetNumChannels(), sound, done);
        into.SetUseSize(part.mFrames);
        into.CopyFrom(played);
        done += part.mFrames;
        time = time + part.mFrames == loopEnd ? loopStart : time + part.mFrames;
    }
    return sound;
}

/// What the edits that made a sound were built of.
struct Coverage {
    void Add(const RandomEdit& inEdit)
    {
        ++mEdits;
        mUsed |= inEdit.GetUsedFeatures();
        for (const auto& [kind, count] : inEdit.GetCensus())
            mCensus[kind] += count;
    }

    std::uint64_t mEdits = 0;
    Features mUsed = 0;
    Census mCensus;
};

using Comparison = void (*)(Trial&);

/// Gives the number of allocations that are left over.
std::ptrdiff_t RunTrial(std::uint64_t inSeed, Features inAllowed, Comparison inCompare, Coverage& ioCoverage)
{
    const AllocationCounter counter;
    EXPECT_NO_THROW({
        Trial trial(inSeed, inAllowed);
        inCompare(trial);
        if (trial.mHasSounded)
            ioCoverage.Add(trial.mEdit);
    });
    return AllocationCounter::kSeesLibrary ? counter.GetLiveBlocks() : 0;
}

void RunSeeds(Features inAllowed, Comparison inCompare)
{
    const std::uint64_t first = GetSetting("CANTRIX_FIRST_SEED", 1);
    const std::uint64_t count = GetSetting("CANTRIX_SEED_COUNT", kDefaultSeedCount);
    Coverage coverage;
    const auto abortHandler = std::signal(SIGABRT, PrintHowToRepeat);
    for (std::uint64_t seed = first; seed < first + count && !testing::Test::HasFailure(); ++seed) {
        sHowToRepeat = "CANTRIX_FIRST_SEED=" + std::to_string(seed) + " CANTRIX_SEED_COUNT=1\n";
        SCOPED_TRACE(sHowToRepeat);

        // The first trial to need a table that is kept for good is left with it, but only a leak recurs.
        if (RunTrial(seed, inAllowed, inCompare, coverage) != 0 && !testing::Test::HasFailure()) {
            EXPECT_EQ(RunTrial(seed, inAllowed, inCompare, coverage), 0) << "Not everything was freed";
        }
    }
    std::signal(SIGABRT, abortHandler);
    sHowToRepeat.clear();
    if (testing::Test::HasFailure() || count < kDefaultSeedCount)
        return;

    EXPECT_GT(coverage.mEdits, count * 7 / 10) << "Too many edits were silent";
    EXPECT_EQ(coverage.mUsed, inAllowed);
    for (const auto& [kind, built] : coverage.mCensus)
        EXPECT_GT(built, 0u) << "No edit that sounded had this: " << kind;
}

TEST(RandomEdit, SoundsTheSameWhetherOrNotItsLevelsAreBracketed)
{
    RunSeeds(kAllFeatures, [](Trial& ioTrial) {
        RandomEdit::Recipe recipe = ioTrial.mRecipe;
        recipe.mBracketsLevels = !recipe.mBracketsLevels;
        RandomEdit twin(recipe);
        Start(ioTrial.mEdit);
        Start(twin);
        for (const Take& take : ioTrial.PickTakes(true)) {
            ioTrial.ExpectSame(Play(ioTrial.mEdit, take), Play(twin, take), take);
            ioTrial.ThrowSwitches(twin);
        }
    });
}

TEST(RandomEdit, ACloneSoundsLikeItsOriginal)
{
    RunSeeds(kAllFeatures & ~(kTimeAlteration | kSharedHistory), [](Trial& ioTrial) {
        const Generator clone = ioTrial.mEdit.GetTop()->Clone();
        Start(ioTrial.mEdit);
        clone->Preroll();
        for (const Take& take : ioTrial.PickTakes(true)) {
            const AudioBuffer cloned = Play(clone, take);
            ioTrial.ExpectSame(cloned, Play(ioTrial.mEdit, take), take);
        }
    });
}

void ExpectTheCutNotHeard(Trial& ioTrial, bool inMayReverse)
{
    RandomEdit twin(ioTrial.mRecipe);
    Start(ioTrial.mEdit);
    Start(twin);
    for (Take take : ioTrial.PickTakes(inMayReverse)) {
        const AudioBuffer sound = Play(ioTrial.mEdit, take);
        take.mOptions.mBlocks = ioTrial.PickBlocks();
        ioTrial.ExpectSame(Play(twin, take), sound, take);
        ioTrial.ThrowSwitches(twin);
    }
    if (std::optional<Take> take = ioTrial.PickLoopedTake()) {
        const AudioBuffer sound = PlayLooped(ioTrial.mEdit, *take);
        take->mOptions.mBlocks = ioTrial.PickBlocks();
        ioTrial.ExpectSame(PlayLooped(twin, *take), sound, *take);
    }
}

void ExpectTheCutOfForwardBlocksNotHeard(Trial& ioTrial)
{
    ExpectTheCutNotHeard(ioTrial, false);
}

TEST(RandomEdit, TheCutOfTheBlocksIsNotHeard)
{
    RunSeeds(kAllFeatures & ~kBlockEdges, ExpectTheCutOfForwardBlocksNotHeard);
}

TEST(RandomEdit, TheCutOfReversedBlocksIsNotHeardWhereNoSourceStreamsBelowAnother)
{
    // In reverse such a source is read forwards, a block at a time, so what keeps history below it hears the cut.
    // A time-altered item only ever stands below another.
    RunSeeds(kAllFeatures & ~(kBlockEdges | kNesting | kTimeAlteration),
        [](Trial& ioTrial) { ExpectTheCutNotHeard(ioTrial, true); });
}

TEST(RandomEdit, TheCutOfTheBlocksIsNotHeardAtSeedsThatOnceFoundAFault)
{
    // 518: a run-ahead that began before what `Preroll` had fed a clip fed it again. 103243: a run-ahead after a
    // clip's place fed it up to the end of whatever pull it was in. 15101806: a fade's side that the track does not
    // hold wrapped its offset at the loop points in its own time. Each edit is built as when it was found, before
    // a fade's side could be a fade, an effect low-pass or a fade play the clips next to it.
    Coverage coverage;
    for (const std::uint64_t seed : {518, 103'243, 15'101'806}) {
        SCOPED_TRACE(testing::Message() << "CANTRIX_FIRST_SEED=" << seed);
        RunTrial(seed, kAllFeatures & ~(kBlockEdges | kNestedFades | kLowPass | kCrossfades),
            ExpectTheCutOfForwardBlocksNotHeard, coverage);
    }
}

TEST(RandomEdit, TheCutOfTheBlocksIsNotHeardAtVarispeedIfNothingSeeks)
{
    // A loop's wrap is a jump, and a short jump becomes a seek at a pull that depends on the cut.
    RunSeeds(((kAllFeatures & ~kBlockEdges) | kVarispeed) & ~kLooping, [](Trial& ioTrial) {
        // No preroll: the step from a lead-in to the first block would be a seek.
        const RandomEdit twin(ioTrial.mRecipe);
        Take take{-10, RandomEdit::kLength, {.mBlocks = ioTrial.PickBlocks()}};
        const AudioBuffer sound = Play(ioTrial.mEdit, take);
        take.mOptions.mBlocks = ioTrial.PickBlocks();
        ioTrial.ExpectSame(Play(twin, take), sound, take);
    });
}

TEST(RandomEdit, WithoutHistoryOrOffsetsAReversePullIsTheForwardOneTurnedAround)
{
    RunSeeds(kAllFeatures & ~(kBlockEdges | kHistory | kOffsets), [](Trial& ioTrial) {
        Start(ioTrial.mEdit);
        for (Take take : ioTrial.PickTakes(false)) {
            AudioBuffer turned = Play(ioTrial.mEdit, take);
            turned.Reverse();
            take.mOptions = {.mReverse = true, .mBlocks = ioTrial.PickBlocks()};
            ioTrial.ExpectSame(Play(ioTrial.mEdit, take), turned, take);
            ioTrial.mEdit.ThrowSwitches(ioTrial.mDice.Seed());
        }
    });
}

TEST(RandomEdit, WithoutHistoryNothingOfEarlierPullsIsHeard)
{
    RunSeeds(kAllFeatures & ~kHistory, [](Trial& ioTrial) {
        RandomEdit twin(ioTrial.mRecipe);
        Start(ioTrial.mEdit);
        Start(twin);
        for (const Take& take : ioTrial.PickTakes(true)) {
            // Only the edit has just played something else, with other switches.
            ioTrial.mEdit.ThrowSwitches(ioTrial.mDice.Seed());
            Play(ioTrial.mEdit, ioTrial.PickTakes(true).back());
            const std::uint64_t switches = ioTrial.mDice.Seed();
            ioTrial.mEdit.ThrowSwitches(switches);
            twin.ThrowSwitches(switches);
            ioTrial.ExpectSame(Play(ioTrial.mEdit, take), Play(twin, take), take);
        }
    });
}

} // namespace
} // namespace Cx::Testing
