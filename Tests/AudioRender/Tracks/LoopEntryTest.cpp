#include "Support/Host.h"

#include <optional>

namespace Cx::Testing {
namespace {

// Every clip here has an effect that delays by its latency, made up for by an item offset that rounds to it. So
// whatever the host does, the right sound at each frame is straight play of the edit: the clips as they are.

constexpr unsigned kLargest = 4096;
constexpr unsigned kBlocks[] = {1, 7, 64, 511, kLargest};

struct Loop {
    std::int64_t mStart, mEnd;

    constexpr unsigned GetPass() const { return static_cast<unsigned>(mEnd - mStart); }
};

constexpr Loop kLoop{3000, 7000};

struct Clip {
    std::int64_t mStart, mEnd, mOrigin;
    int mLatency;
    std::optional<double> mOffset = {}; ///< by default, the latency
};

/// Clips in a row on one track; the first two meet in a fade if it has a length.
struct Edit {
    std::vector<Clip> mClips;
    std::int64_t mFadeStart = 0, mFadeEnd = 0;
    bool mSidesOnlyInFade = false; ///< the track holds the fade but not its sides, which it alone plays
    /// If set, the fade's incoming side is a fade of the second clip into the third over as many frames, so many
    /// frames ahead of it in its progress, and the track holds none of the three clips.
    std::optional<std::int64_t> mNestedFadeLead = {};
    /// Each clip is the source of a clip with no effects, which the track holds in its place.
    bool mClipsInClips = false;
    /// The offset of each clip that reads one, out of the clip's own: the two together read as far ahead.
    int mReaderOffset = 0;
    /// If set, the host first places the fade to end there, and then moves its end to where it ends.
    std::int64_t mFadeFirstEnd = 0;
};

/// The same edit with each clip the source of another, which the track places.
Edit InClips(Edit inEdit, int inReaderOffset = 0)
{
    inEdit.mClipsInClips = true;
    inEdit.mReaderOffset = inReaderOffset;
    return inEdit;
}

/// Some frames that the host plays with its loop on or off, from its first in the order of play.
struct Leg {
    std::int64_t mFirst;
    unsigned mFrames;
    bool mLooping = true;
    bool mChecked = true; ///< false for frames past the loop's end that the host plays with the loop on
    std::optional<Loop> mLoop = {}; ///< by default, that of the play
};

/// What a host plays, in one direction.
struct Play {
    std::vector<Leg> mLegs;
    bool mReverse = false;
    Loop mLoop = kLoop;
    bool mPreroll = true; ///< at the first frame played
};

/// The mirror image of a play, in the other direction: each frame, and the loop, turned about the middle of the
/// play's loop.
Play Mirrored(Play inPlay)
{
    const std::int64_t turn = inPlay.mLoop.mStart + inPlay.mLoop.mEnd;
    const auto mirror = [&](Loop inLoop) { return Loop{turn - inLoop.mEnd, turn - inLoop.mStart}; };
    for (Leg& leg : inPlay.mLegs) {
        leg.mFirst = turn - 1 - leg.mFirst;
        if (leg.mLoop)
            leg.mLoop = mirror(*leg.mLoop);
    }
    inPlay.mLoop = mirror(inPlay.mLoop);
    inPlay.mReverse = !inPlay.mReverse;
    return inPlay;
}

/// A lead-in to the loop, and then so many passes.
std::vector<Leg> Looping(Loop inLoop = kLoop, int inPasses = 3, unsigned inLeadIn = 60)
{
    std::vector<Leg> legs{{inLoop.mStart - inLeadIn, inLeadIn}};
    legs.insert(legs.end(), inPasses, {inLoop.mStart, inLoop.GetPass()});
    return legs;
}

struct SessionOptions {
    float mLowPass = 0.0f; ///< of every clip's effect
    Offset mTrackOffset = 0;
};

/// A frame as it was heard.
struct Heard {
    std::int64_t mTime;
    bool mChecked;
    std::array<float, 2> mSamples;

    bool operator==(const Heard&) const = default;
};

/// The frames heard that differ from those of another play, which heard the same times.
int CountDiffering(const std::vector<Heard>& inFrames, const std::vector<Heard>& inOthers)
{
    int differing = 0;
    for (std::size_t i = 0; i < inFrames.size(); ++i)
        differing += inFrames[i] != inOthers[i];
    return differing;
}

struct Played {
    std::vector<Heard> mFrames;
    std::vector<std::vector<std::int64_t>>
        mFed; ///< the frames that each clip's effect processed, by leg and clip
    /// Blocks after the first, which leads in where play starts, in which a clip's effect processed more frames than
    /// the block holds.
    int mGreedyBlocks = 0;
};

/// The edit on a track of a group, as a host builds it, to play once.
class Session {
public:
    Session(const Edit& inEdit, const Play& inPlay, const SessionOptions& inOptions = {})
        : mHost({.mMaxBlock = kLargest, .mStartFrame = inPlay.mLegs.front().mFirst})
        , mEdit(inEdit)
        , mPlay(inPlay)
        , mFed(inEdit.mClips.size())
    {
        AudioTrackItemList items;
        std::vector<Generator> clips;
        for (std::size_t i = 0; i < inEdit.mClips.size(); ++i) {
            const Clip& clip = inEdit.mClips[i];
            const auto effect = Brel::MakeRef<Effect>(1.0f, clip.mLatency, inOptions.mLowPass);
            effect->mOnBlock = [&fed = mFed[i]](AudioBuffer& inBlock) { fed += inBlock.GetBufferSize(); };
            const int readerOffset = inEdit.mClipsInClips ? inEdit.mReaderOffset : 0;
            clips.push_back(mHost.RealtimeItem(mHost.Play(2, Noise(i + 1)),
                {.mEffects = {mHost.Filter(effect)},
                    .mOffset = clip.mOffset.value_or(clip.mLatency) - readerOffset}));
            if (inEdit.mClipsInClips)
                clips.back() = mHost.RealtimeItem(clips.back(), {.mOffset = readerOffset});
        }
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const Clip& clip = inEdit.mClips[i];
            const bool faded = HasFade() && i < 2;
            if (i >= CountClipsOnlyInFade())
                items.push_back(Place(clips[i], faded && i == 1 ? inEdit.mFadeEnd : clip.mStart,
                    faded && i == 0 ? inEdit.mFadeStart : clip.mEnd, clip.mOrigin));
            if (faded && i == 0) {
                // As a host lays out a fade: each side plays at its own time.
                const auto fadeOf = [&](const Generator& inOutgoing, std::int64_t inOutgoingOffset,
                                        const Generator& inIncoming, std::int64_t inIncomingOffset) {
                    return mHost.Build(CantrixFactory::CreateAudioTransitionRenderer,
                        Brel::MakeRef<LinearFade>(), inOutgoing, inIncoming, Frames(inOutgoingOffset),
                        Frames(inIncomingOffset), Frames(inEdit.mFadeStart),
                        Frames(inEdit.mFadeEnd - inEdit.mFadeStart));
                };
                const auto originOf = [&](std::size_t inClip) { return inEdit.mClips[inClip].mOrigin; };
                Generator fade;
                if (const auto lead = inEdit.mNestedFadeLead) {
                    const Generator inner
                        = fadeOf(clips[1], *lead + originOf(1), clips[2], *lead + originOf(2));
                    fade = fadeOf(clips[0], originOf(0), inner, inEdit.mFadeStart - *lead);
                } else {
                    fade = fadeOf(clips[0], originOf(0), clips[1], originOf(1));
                }
                if (inEdit.mFadeFirstEnd != 0)
                    Place(fade, inEdit.mFadeStart, inEdit.mFadeFirstEnd, inEdit.mFadeStart);
                items.push_back(Place(fade, inEdit.mFadeStart, inEdit.mFadeEnd, inEdit.mFadeStart));
            }
        }
        const Generator track = mHost.ClipTrack(items);
        mGroup = mHost.Group({{track, {0}, inOptions.mTrackOffset}, {mHost.Bus({track})}});
    }

    /// The sound of straight play at a track time.
    float SoundAt(unsigned inChannel, std::int64_t inTime) const
    {
        const auto clipAt = [&](std::size_t inClip) {
            const Clip& clip = mEdit.mClips[inClip];
            return Started(Noise(inClip + 1))(inChannel, inTime - clip.mOrigin);
        };
        if (HasFade() && inTime >= mEdit.mFadeStart && inTime < mEdit.mFadeEnd) {
            const float progress
                = static_cast<float>(inTime - mEdit.mFadeStart) / (mEdit.mFadeEnd - mEdit.mFadeStart);
            float incoming = clipAt(1);
            if (const auto lead = mEdit.mNestedFadeLead) {
                const float innerProgress
                    = progress + static_cast<float>(*lead) / (mEdit.mFadeEnd - mEdit.mFadeStart);
                incoming = (1 - innerProgress) * clipAt(1) + innerProgress * clipAt(2);
            }
            return (1 - progress) * clipAt(0) + progress * incoming;
        }
        for (std::size_t i = CountClipsOnlyInFade(); i < mEdit.mClips.size(); ++i) {
            const Clip& clip = mEdit.mClips[i];
            const std::int64_t start = HasFade() && i == 1 ? mEdit.mFadeEnd : clip.mStart;
            const std::int64_t end = HasFade() && i == 0 ? mEdit.mFadeStart : clip.mEnd;
            if (inTime >= start && inTime < end)
                return clipAt(i);
        }
        return 0.0f;
    }

    /// Plays the legs, each cut into blocks of these sizes over and over.
    Played Render(const std::vector<unsigned>& inBlocks)
    {
        if (mPlay.mPreroll)
            mGroup->Preroll();
        Played played;
        for (const Leg& leg : mPlay.mLegs) {
            const Loop loop = leg.mLoop.value_or(mPlay.mLoop);
            mHost.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(loop.mStart),
                .mLoopEnd = Frames(loop.mEnd),
                .mLoopActive = leg.mLooping,
                .mLoopDirection = mPlay.mReverse ? std::uint8_t{0} : Prefetcher::kLoopForwards};
            const std::vector<std::int64_t> fedBefore = mFed;
            for (unsigned done = 0, i = 0; done < leg.mFrames; ++i) {
                const unsigned frames = std::min(inBlocks[i % inBlocks.size()], leg.mFrames - done);
                const std::int64_t first = mPlay.mReverse ? leg.mFirst - done : leg.mFirst + done;
                const std::vector<std::int64_t> fedInBlock = mFed;
                const AudioBuffer block = Pull(mGroup, mPlay.mReverse ? first - frames + 1 : first, frames,
                    {.mReverse = mPlay.mReverse});
                for (unsigned j = 0; j < frames; ++j) {
                    const std::int64_t time = mPlay.mReverse ? first - j : first + j;
                    played.mFrames.push_back({time, leg.mChecked, {block[0][j], block[1][j]}});
                }
                for (std::size_t clip = 0; clip < mFed.size(); ++clip)
                    played.mGreedyBlocks
                        += mFed[clip] - fedInBlock[clip] > frames && played.mFrames.size() > frames;
                done += frames;
            }
            played.mFed.emplace_back();
            for (std::size_t clip = 0; clip < mFed.size(); ++clip)
                played.mFed.back().push_back(mFed[clip] - fedBefore[clip]);
        }
        return played;
    }

    /// Plays the legs, and counts the frames that are not straight play. A fade steps its gains by a sum, which
    /// drifts by about 1e-5 over 1000 frames in one piece; a frame fed wrong is off by as much as the noise.
    int CountWrongFrames(const std::vector<unsigned>& inBlocks)
    {
        constexpr float kTolerance = 1e-4f;
        int wrong = 0;
        for (const Heard& heard : Render(inBlocks).mFrames) {
            bool right = true;
            for (unsigned channel = 0; channel < 2; ++channel)
                right = right
                    && std::abs(heard.mSamples[channel] - SoundAt(channel, heard.mTime)) <= kTolerance;
            wrong += heard.mChecked && !right;
        }
        return wrong;
    }

private:
    bool HasFade() const { return mEdit.mFadeEnd > mEdit.mFadeStart; }

    /// The first clips, which the track does not hold.
    std::size_t CountClipsOnlyInFade() const
    {
        if (!HasFade())
            return 0;
        return mEdit.mNestedFadeLead ? 3 : mEdit.mSidesOnlyInFade ? 2 : 0;
    }

    Host mHost;
    Edit mEdit;
    Play mPlay;
    Generator mGroup;
    std::vector<std::int64_t> mFed; ///< by each clip's effect, so far
};

/// A play, and its mirror image.
std::array<Play, 2> BothWays(const Play& inPlay)
{
    return {inPlay, Mirrored(inPlay)};
}

/// A row of a table: an edit, and a play of it that runs in both directions at every size of block.
struct Case {
    std::string mWhat;
    Edit mEdit;
    Play mPlay;
};

void ExpectStraightPlay(std::span<const Case> inCases)
{
    for (const Case& test : inCases) {
        for (const Play& play : BothWays(test.mPlay)) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", block " << block << (play.mReverse ? ", in reverse" : ""));
                EXPECT_EQ(Session(test.mEdit, play).CountWrongFrames({block}), 0);
            }
        }
    }
}

TEST(LoopEntry, EveryPassSoundsLikeStraightPlayWhereClipsStartOrEndInsideTheLoop)
{
    const Case cases[]{
        {"a clip over the whole loop", {{{-20000, 20000, 0, 30}}}, {Looping()}},
        {"a clip that starts inside", {{{4000, 12000, 4000, 30}}}, {Looping()}},
        {"a clip that ends inside", {{{-2000, 5000, 0, 30}}}, {Looping()}},
        {"a clip that starts and ends inside", {{{4000, 6000, 4000, 30}}}, {Looping()}},
        {"a clip that starts within an offset of the loop start", {{{3010, 12000, 3010, 30}}}, {Looping()}},
        {"a clip that ends within an offset of the loop end", {{{-2000, 6990, 0, 30}}}, {Looping()}},
        {"a cut inside, both sides with offsets", {{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}},
            {Looping()}},
        {"a fade that holds the loop start", {{{-2000, 0, 0, 30}, {0, 12000, 2900, 45}}, 2900, 3100},
            {Looping()}},
        {"a fade that holds the loop end", {{{-2000, 0, 0, 30}, {0, 12000, 6900, 45}}, 6900, 7100},
            {Looping()}},
        {"a fade inside, both sides with offsets", {{{-2000, 0, 0, 30}, {0, 12000, 4000, 45}}, 4000, 4500},
            {Looping()}},
        {"a fade that holds the loop end, its sides off the track and ahead of it",
            {{{-2000, 0, -40, 30}, {0, 12000, -50, 45}}, 6900, 7100, true}, {Looping()}},
        {"a fade into a fade over the loop end, its clips off the track and ahead of it",
            {{{-2000, 0, -40, 30}, {0, 12000, -50, 45}, {0, 12000, -70, 20}}, 6900, 7100, false, 40},
            {Looping()}},
    };
    ExpectStraightPlay(cases);
}

TEST(LoopEntry, AJumpPrimesInThePullThatReadsThere)
{
    constexpr unsigned kPass = kLoop.GetPass();
    constexpr unsigned kLate = 15; // frames before the loop end, within the offset
    const Edit edit{{{-20000, 20000, 0, 30}}};
    const Case cases[]{
        {"the loop turned on within an offset of its end", edit,
            {{{kLoop.mStart - 60, kPass + 60 - kLate, false}, {kLoop.mEnd - kLate, kLate},
                {kLoop.mStart, kPass}}}},
        {"the loop turned off within an offset of its end", edit,
            {{{kLoop.mStart - 60, kPass + 60 - kLate}, {kLoop.mEnd - kLate, kLate + 500, false}}}},
        {"the loop turned off at its end, and play going on", edit,
            {{{kLoop.mStart - 60, kPass + 60}, {kLoop.mEnd, 500, false}}}},
        {"a seek into the loop after play went past its end", edit,
            {{{kLoop.mStart - 60, kPass + 60}, {kLoop.mEnd, 500, true, false},
                {kLoop.mStart + 1000, kPass - 1000}, {kLoop.mStart, kPass}}}},
        {"a seek", edit, {{{1000, 1000, false}, {5000, 1000, false}, {2500, 700, false}}}},
    };
    ExpectStraightPlay(cases);
}

TEST(LoopEntry, APrimedClipIsFedEveryFrameFromTheFirstWhoseReadLandsWhereItIsHeard)
{
    constexpr bool kNoPreroll = false;
    constexpr Loop kShort{3000, 4600}, kTiny{3990, 4010};
    const Edit entered{{{4000, 9000, 3500, 30}}}, left{{{1000, 4000, 700, 30}}};
    const Edit shortClip{{{5000, 5500, 4500, 2048}}}, beforeTheLoopEnd{{{-2000, 3600, 0, 30}}};
    const Edit lateEntry{{{5000, 9000, 4500, 2048}}};
    const Edit cut{{{1000, 4000, 700, 30}, {4000, 9000, 3500, 30}}};
    const Edit fade{{{-2000, 0, 0, 300}, {0, 12000, 3500, 30}}, 4000, 5200};
    const Edit shortFade{{{-2000, 0, 0, 1500}, {0, 12000, 3500, 1200}}, 4000, 5000};
    Edit row;
    for (std::int64_t start = 3400; start < 6600; start += 80)
        row.mClips.push_back({start, start + 80, start, 100});
    const auto withOffset = [](Edit inEdit, int inOffset) {
        for (Clip& clip : inEdit.mClips)
            clip.mLatency = inOffset;
        return inEdit;
    };
    const auto turnedOn = [&](std::int64_t inBefore, bool inReverse = false) {
        Play play{{{3500, static_cast<unsigned>(kShort.mEnd - inBefore - 3500), false},
                      {kShort.mEnd - inBefore, static_cast<unsigned>(inBefore)},
                      {kShort.mStart, kShort.GetPass()}, {kShort.mStart, kShort.GetPass()}},
            false, kShort};
        return inReverse ? Mirrored(play) : play;
    };
    std::vector<Case> cases{
        {"a seek near a clip's end", left, {{{2000, 500, false}, {3990, 500, false}}}},
        {"a seek near the end of a short clip", {{{4000, 5000, 3700, 30}}},
            {{{2000, 500, false}, {4990, 500, false}}}},
        {"a seek near a clip's end at the loop end", {{{4000, 7000, 3500, 30}}},
            {{{2940, 60}, {3000, 4000}, {3000, 2000}, {6990, 10}, {3000, 4000}}}},
        {"a reverse start just after a clip's start", entered,
            {{{4010, 200, false}}, true, kLoop, kNoPreroll}},
        {"a reverse start 1 frame after a clip's start", entered,
            {{{4001, 200, false}}, true, kLoop, kNoPreroll}},
        {"a clip shorter than its offset, straight", shortClip, {{{1000, 6000, false}}}},
        {"a clip shorter than its offset, straight without preroll", shortClip,
            {{{1000, 6000, false}}, false, kLoop, kNoPreroll}},
        {"a clip shorter than its offset, looped", shortClip, {Looping()}},
        {"clips shorter than their offsets in a row, looped", row, {Looping()}},
        {"clips shorter than their offsets in a row, straight without preroll", row,
            {{{2000, 6000, false}}, false, kLoop, kNoPreroll}},
        {"an offset longer than from a clip's entry to the loop end", lateEntry, {Looping(kLoop, 4, 500)}},
        {"an offset longer than a loop that a clip ends in", withOffset(left, 2048),
            {Looping(kLoop, 4, 500)}},
        {"a loop of 20 frames over a clip's start", entered, {Looping(kTiny, 19, 10)}},
        {"a loop of 20 frames over a clip's end", left, {Looping(kTiny, 19, 10)}},
        {"a loop of 20 frames over a cut", cut, {Looping(kTiny, 19, 10)}},
        {"a loop of 20 frames over a cut, a long offset", withOffset(cut, 2048), {Looping(kTiny, 120, 8)}},
        {"a loop of 20 frames over a clip's start, a long offset", withOffset(entered, 2048),
            {Looping(kTiny, 120, 8)}},
        {"a loop of 20 frames over a clip's end, a long offset", withOffset(left, 2048),
            {Looping(kTiny, 120, 8)}},
        {"a loop of 20 frames that starts play", entered, {Looping(kTiny, 10, 0)}},
        {"a reverse loop over a fade whose sides have other offsets", fade, Mirrored({Looping()})},
        {"a loop just around a fade", fade, {Looping({3990, 5210})}},
        {"a fade shorter than the offsets of its sides, looped", shortFade, {Looping()}},
        {"a fade shorter than the offsets of its sides, straight", shortFade, {{{1000, 6000, false}}}},
        {"a fade into a fade, straight",
            {{{-2000, 0, 0, 30}, {0, 12000, 4000, 45}, {0, 12000, 3900, 20}}, 4000, 4500, false, 0},
            {{{1000, 6000, false}}}},
        {"a fraction at a clip's start", {{{4000, 9000, 3500, 31, 30.7}}},
            {{{3990, 500, false}}, false, kLoop, kNoPreroll}},
        {"the loop start moved at the wrap", {{{1000, 9000, 700, 30}}},
            {{{2940, 60}, {3000, 4000}, {2000, 5000, true, true, Loop{2000, 7000}},
                {2000, 5000, true, true, Loop{2000, 7000}}}}},
        {"the loop start moved at the wrap, a long offset", {{{1000, 9000, 700, 2048}}},
            {{{2940, 60}, {3000, 4000}, {2000, 5000, true, true, Loop{2000, 7000}},
                {2000, 5000, true, true, Loop{2000, 7000}}}}},
        {"the loop turned on within an offset of its end, reads wrapping out of the clip", entered,
            turnedOn(10)},
        {"the reverse loop turned on within an offset of its start, reads wrapping out of the clip",
            beforeTheLoopEnd, turnedOn(10, true)},
    };
    // Turned on at every frame within the offset of its end.
    const Edit fadeAtTheEnd{{{-2000, 0, 0, 30}, {0, 12000, 3500, 45}}, 4000, 5200};
    const Edit fadeAtTheStart{{{-2000, 0, 0, 45}, {0, 12000, 2000, 30}}, 2400, 3600};
    for (std::int64_t before = 1; before < 45; ++before) {
        const std::string at = ", " + std::to_string(before) + " frames from its end";
        cases.push_back({"the loop turned on" + at, withOffset(entered, 45), turnedOn(before)});
        cases.push_back({"the loop turned on in a fade" + at, fadeAtTheEnd, turnedOn(before)});
        cases.push_back(
            {"the reverse loop turned on" + at, withOffset(beforeTheLoopEnd, 45), turnedOn(before, true)});
        cases.push_back(
            {"the reverse loop turned on in a fade" + at, fadeAtTheStart, turnedOn(before, true)});
    }
    ExpectStraightPlay(cases);
}

TEST(LoopEntry, APrimedClipIsFedTheReadsOfEachPassOnceAndNoBlockFeedsMoreThanItHolds)
{
    // Over a pass, an effect that is fed its offset's frames before the clip and then its own frames hears the clip
    // once; a lead-in on top of the run-ahead would prime it twice.
    struct Row {
        const char* mWhat;
        Edit mEdit;
        /// The frames that each clip's effect processes in a pass from the second on, and in straight play from a
        /// start without `Preroll`, which leads in there.
        std::int64_t mPerPass, mStraight;
    };
    Edit row;
    for (std::int64_t start = 3400; start < 6600; start += 80)
        row.mClips.push_back({start, start + 80, start, 100});
    const Row rows[] = {
        {"a clip of 10 frames, offset 30", {{{4000, 4010, 4000, 30}}}, 40, 40},
        {"a clip of 100 frames, offset 1000", {{{5000, 5100, 4500, 1000}}}, 1100, 1100},
        {"clips of 80 frames in a row, offset 100", row, 180, 180},
        {"a clip over the whole loop", {{{-20000, 20000, 0, 30}}}, kLoop.GetPass(), 7000 + 30},
        {"the sides of a fade over the loop start, off the track",
            {{{-2000, 0, 1100, 30}, {0, 12000, 2900, 30}}, 2900, 3100, true}, 100 + 30, 200 + 30},
        {"the sides of a fade over the loop end, off the track and ahead of it",
            {{{-2000, 0, -40, 30}, {0, 12000, -50, 30}}, 6900, 7100, true}, 100 + 30, 200 + 30},
        {"the clips of a fade into a fade over the loop end, off the track and ahead of it",
            {{{-2000, 0, -40, 30}, {0, 12000, -50, 30}, {0, 12000, -70, 30}}, 6900, 7100, false, 40},
            100 + 30, 200 + 30},
    };
    for (const Row& test : rows) {
        for (const bool looping : {true, false}) {
            const Play forwards
                = looping ? Play{Looping(kLoop, 4)} : Play{{{1000, 7000, false}}, false, kLoop, false};
            for (const Play& play : BothWays(forwards)) {
                for (const unsigned block : kBlocks) {
                    SCOPED_TRACE(testing::Message()
                        << test.mWhat << (looping ? ", looped" : ", straight") << ", block " << block
                        << (play.mReverse ? ", in reverse" : ""));
                    const Played played = Session(test.mEdit, play).Render({block});
                    EXPECT_EQ(played.mGreedyBlocks, 0);
                    for (std::size_t leg = looping ? 2 : 0; leg < played.mFed.size(); ++leg) {
                        for (const std::int64_t fed : played.mFed[leg])
                            EXPECT_EQ(fed, looping ? test.mPerPass : test.mStraight) << "leg " << leg;
                    }
                }
            }
        }
    }
}

TEST(LoopEntry, AClipThatAFadeAlsoPlaysIsFedInTheOrderOfPlayInEitherDirection)
{
    // The fade is shorter than the offsets of its sides, so the frames before it in the order of play are offered
    // to each side both by the fade and by the side's own item, in one pull. The effects have a history beyond a
    // delay, so a side that is fed them out of order, and led in again, is heard.
    const Edit fade{{{-2000, 0, 0, 1500}, {0, 12000, 3500, 1200}}, 4000, 5000};
    struct Row {
        const char* mWhat;
        Play mPlay;
        std::size_t mFirstLeg;          ///< whose frames fed are counted
        std::vector<std::int64_t> mFed; ///< by each clip's effect in each leg from there on
    };
    const Play looped{Looping(kLoop, 4)}, straightBack{{{8999, 7000, false}}, true, kLoop, false};
    const std::vector<Row> rows{
        {"looped", looped, 2, {3500, 4000}},
        {"looped, in reverse", Mirrored(looped), 2, {3500, 4000}},
        {"straight, in reverse", straightBack, 0, {1500 + 3000, 1200 + 5000}},
    };
    constexpr float kTolerance = 1e-4f; // the fade steps its gains by a sum, which drifts with the cuts
    for (const Row& test : rows) {
        const Played reference = Session(fade, test.mPlay, {0.25f}).Render({1});
        for (const unsigned block : kBlocks) {
            SCOPED_TRACE(testing::Message() << test.mWhat << ", block " << block);
            const Played played = Session(fade, test.mPlay, {0.25f}).Render({block});
            EXPECT_EQ(played.mGreedyBlocks, 0);
            for (std::size_t leg = test.mFirstLeg; leg < played.mFed.size(); ++leg)
                EXPECT_EQ(played.mFed[leg], test.mFed) << "leg " << leg;
            int differing = 0;
            for (std::size_t i = 0; i < played.mFrames.size(); ++i) {
                for (unsigned channel = 0; channel < 2; ++channel)
                    differing += std::abs(played.mFrames[i].mSamples[channel]
                                     - reference.mFrames[i].mSamples[channel])
                        > kTolerance;
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

/// What the one clip of an edit gives at each frame of a play that starts without `Preroll`, by the rule of
/// priming: the first frame leads in over the offset before it, and from then on, in the order of play, the
/// clip's effect is fed each frame from the first whose read lands where the clip is heard up to where it is
/// heard, and no other. A frame reads at the offset after it in the order of play, moved by whole passes into the
/// pass: ahead, for frames before the loop end; behind, for frames from the loop start on.
std::vector<float> FeedInOrder(const Clip& inClip, const Play& inPlay, float inLowPass)
{
    const std::int64_t shift = inPlay.mReverse ? -inClip.mLatency : inClip.mLatency;
    const std::int64_t passStart = inPlay.mLoop.mStart, pass = inPlay.mLoop.GetPass();
    const auto readOf = [&](std::int64_t inFrame, bool inLooping) {
        const std::int64_t read = inFrame + shift;
        if (inLooping && shift > 0 && inFrame < inPlay.mLoop.mEnd && read >= passStart + pass)
            return read - (read - passStart) / pass * pass;
        if (inLooping && shift < 0 && inFrame >= passStart && read < passStart)
            return read + (passStart - read + pass - 1) / pass * pass;
        return read;
    };
    const auto isHeard = [&](std::int64_t inTime) { return inTime >= inClip.mStart && inTime < inClip.mEnd; };
    Effect effect(1.0f, inClip.mLatency, inLowPass);
    effect.PrepareToProcess(1, kRate, 2);
    AudioBuffer frame = MakeBuffer(2, 1);
    const auto feed = [&](std::int64_t inRead) {
        Fill(frame, Started(Noise(1)), inRead - inClip.mOrigin);
        effect.ProcessAudioData(frame);
        return frame[0][0];
    };

    std::vector<float> heard;
    const std::int64_t step = inPlay.mReverse ? -1 : 1;
    bool running = false; ///< fed since a read landed, and not yet heard
    const Leg& start = inPlay.mLegs.front();
    for (std::int64_t i = inClip.mLatency; i > 0; --i) {
        const std::int64_t read = readOf(start.mFirst - step * i, start.mLooping);
        if ((running = running || isHeard(read)))
            feed(read);
    }
    for (const Leg& leg : inPlay.mLegs) {
        for (std::int64_t i = 0; i < leg.mFrames; ++i) {
            const std::int64_t time = leg.mFirst + step * i;
            const std::int64_t read = readOf(time, leg.mLooping);
            const bool fed = isHeard(time) || running || isHeard(read);
            const float sample = fed ? feed(read) : 0.0f;
            heard.push_back(isHeard(time) ? sample : 0.0f);
            running = fed && !isHeard(time);
        }
    }
    return heard;
}

TEST(LoopEntry, AnOffsetOfAPassOrMoreFeedsEachReadOnceInTheOrderOfPlay)
{
    // Every frame of such a loop reads elsewhere than it plays, so every pull offers the clip frames. The frames
    // after its place that read nowhere it is heard lead nowhere; the pull after them goes on from them, and
    // does not lead in again over what was heard. The effect has a history beyond a delay, which a frame fed
    // twice changes.
    constexpr float kLowPass = 0.25f;
    const Clip clips[] = {{1000, 4000, 700, 5000}, {-2000, 3050, 0, 120}};
    const Loop loops[] = {kLoop, {3000, 3100}};
    for (std::size_t row = 0; row < std::size(clips); ++row) {
        const Play play{Looping(loops[row], 3, 60), false, loops[row], false};
        for (const Play& way : BothWays(play)) {
            const std::vector<float> expected = FeedInOrder(clips[row], way, kLowPass);
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << "clip " << row << ", block " << block << (way.mReverse ? ", in reverse" : ""));
                const Played played = Session({{clips[row]}}, way, {kLowPass}).Render({block});
                int wrong = 0;
                for (std::size_t i = 0; i < expected.size(); ++i)
                    wrong += !(std::abs(played.mFrames[i].mSamples[0] - expected[i]) <= 1e-6f);
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(LoopEntry, AFractionOfAFrameInAnOffsetSoundsAsTheFrameThatItRoundsTo)
{
    // A read rounds to the nearest frame, halves away from zero; the effects here have history beyond a delay, so
    // one frame fed too many or too few is heard.
    struct Row {
        const char* mWhat;
        Edit mEdit, mWhole;
        SessionOptions mOptions, mWholeOptions;
        Play mPlay;
    };
    constexpr float kLowPass = 0.25f;
    const Play reverse{{{4499, 2000, false}}, true, kLoop, false};
    const Edit whole{{{1000, 4000, 700, 30}}}, overTheLoop{{{-20000, 20000, 0, 30}}};
    const Edit atAThird{{{1000, 4000, 700, 30, 30.3}}}, atAHalf{{{1000, 4000, 700, 30, 30.5}}};
    const Row rows[] = {
        {"an item offset of 30.3", atAThird, whole, {kLowPass}, {kLowPass}, reverse},
        {"an item offset of 30.5", atAHalf, whole, {kLowPass}, {kLowPass}, reverse},
        {"a track offset of 30.3", overTheLoop, overTheLoop, {kLowPass, 30.3}, {kLowPass, 30}, {Looping()}},
    };
    for (const Row& test : rows) {
        for (const Play& play : BothWays(test.mPlay)) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", block " << block << (play.mReverse ? ", in reverse" : ""));
                const Played played = Session(test.mEdit, play, test.mOptions).Render({block});
                const Played expected = Session(test.mWhole, play, test.mWholeOptions).Render({block});
                EXPECT_EQ(played.mFed, expected.mFed);
                EXPECT_EQ(CountDiffering(played.mFrames, expected.mFrames), 0);
            }
        }
    }
}

TEST(LoopEntry, AFadeThatTheHostPlacesAnewPrimesItsSidesWhereItNowPlaysThem)
{
    // A fade cut shorter plays its sides over less than it did: they are heard there alone, as if it had always
    // lain there. The effects have a history beyond a delay, so a frame fed too many or too few is heard.
    struct Row {
        const char* mWhat;
        Edit mEdit;
        Play mPlay;
    };
    const Edit fade{{{-2000, 0, 0, 30}, {0, 12000, 3500, 45}}, 4000, 4100};
    Edit movedFade = fade;
    movedFade.mFadeFirstEnd = 4500;
    constexpr Loop kAround{3990, 4110};
    const Row rows[] = {
        {"a loop around the fade", movedFade, {Looping(kAround, 8, 50), false, kAround}},
        {"a loop around the fade, from a start without Preroll", movedFade,
            {Looping(kAround, 8, 50), false, kAround, false}},
    };
    for (const Row& test : rows) {
        for (const Play& play : BothWays(test.mPlay)) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", block " << block << (play.mReverse ? ", in reverse" : ""));
                const Played played = Session(test.mEdit, play, {0.25f}).Render({block});
                const Played expected = Session(fade, play, {0.25f}).Render({block});
                EXPECT_EQ(played.mFed, expected.mFed);
                EXPECT_EQ(CountDiffering(played.mFrames, expected.mFrames), 0);
            }
        }
    }
}

TEST(LoopEntry, MovingTheLoopWhileItIsOffFeedsNoFrameTwice)
{
    // No read moves, so nothing that a clip was fed is fed again. The session sets the loop after `Preroll`: a play
    // with the loop at the host's first points moves nothing. The effects have a history beyond a delay.
    const Edit cut{{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}};
    constexpr Loop kFirst{0, 0}, kMoved{2000, 9000};
    struct Row {
        const char* mWhat;
        Play mPlay;
        std::int64_t mFed; ///< by the second clip's effect in play
    };
    const Row rows[] = {
        {"after Preroll, within an offset before a clip", {{{4990, 1000, false}}}, 990},
        {"while a clip runs ahead",
            {{{4900, 70, false}, {4970, 1000, false, true, kMoved}}, false, kFirst, false}, 15 + 30 + 970},
    };
    for (const Row& test : rows) {
        Play unmoved = test.mPlay;
        unmoved.mLoop = kFirst;
        for (Leg& leg : unmoved.mLegs)
            leg.mLoop.reset();
        for (const unsigned block : kBlocks) {
            SCOPED_TRACE(testing::Message() << test.mWhat << ", block " << block);
            const Played played = Session(cut, test.mPlay, {0.25f}).Render({block});
            const Played expected = Session(cut, unmoved, {0.25f}).Render({block});
            std::int64_t fed = 0;
            for (const auto& leg : played.mFed)
                fed += leg[1];
            EXPECT_EQ(fed, test.mFed);
            EXPECT_EQ(played.mFed, expected.mFed);
            EXPECT_EQ(CountDiffering(played.mFrames, expected.mFrames), 0);
        }
    }
}

TEST(LoopEntry, AClipThatAnotherClipReadsIsPrimedByPrerollAsOnTheTrack)
{
    // Such a clip is read a block at a time, forwards even in reverse, and so is primed where play starts alone.
    // Its effect has a history beyond a delay, so a frame fed too many or too few is heard. A reader that reads
    // behind leaves the clip an offset longer by as much, so `Preroll` feeds it more frames than a clip on the
    // track, up to where the reader first reads it; with a bare delay the frames before those are not heard.
    const Case cases[]{
        {"a cut, from inside the first clip", {{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}},
            {{{1000, 2000, false}}}},
        {"a cut, from just before the second clip", {{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}},
            {{{4990, 2000, false}}}},
        {"a fade, from just before it", {{{-2000, 0, 0, 30}, {0, 12000, 3500, 45}}, 4000, 4500},
            {{{3990, 2000, false}}}},
    };
    for (const Case& test : cases) {
        for (const auto& [readerOffset, lowPass] : {std::pair{0, 0.25f}, {-20, 0.0f}}) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", the reader's offset " << readerOffset << ", block " << block);
                const Played played
                    = Session(InClips(test.mEdit, readerOffset), test.mPlay, {lowPass}).Render({block});
                const Played expected = Session(test.mEdit, test.mPlay, {lowPass}).Render({block});
                EXPECT_EQ(played.mFed, expected.mFed);
                EXPECT_EQ(CountDiffering(played.mFrames, expected.mFrames), 0);
            }
        }
    }
}

TEST(LoopEntry, AClipThatAnotherClipReadsWrapsItsOffsetWhereThatOneLies)
{
    // Effects without history, so that only where the reads wrap is heard. Each first clip's own time is 2000 frames
    // ahead of the track's. In reverse the reader reads it forwards, a block at a time, and so ahead by its offset.
    // A reader with an offset of its own reads the clip's frames where they lie that far ahead of it, and the two
    // offsets read as far ahead as one of their sum.
    const Case cases[]{
        {"a cut", {{{-20000, 5000, -2000, 0, 30}, {5000, 12000, 5000, 0, 45}}}, {Looping()}},
        {"a fade over the loop end", {{{-20000, 0, -2000, 0, 30}, {0, 12000, 6900, 0, 45}}, 6900, 7100},
            {Looping()}},
    };
    for (const Case& test : cases) {
        for (const int readerOffset : {0, 10, 25}) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", the reader's offset " << readerOffset << ", block " << block);
                EXPECT_EQ(CountDiffering(
                              Session(InClips(test.mEdit, readerOffset), test.mPlay).Render({block}).mFrames,
                              Session(test.mEdit, test.mPlay).Render({block}).mFrames),
                    0);
            }
        }
    }
}

TEST(LoopEntry, WhereTheHostCutsItsBlocksIsNotHeard)
{
    const std::vector<std::vector<unsigned>> cuts{{1}, {7}, {64}, {511}, {kLargest}, {1, 63, 500, 7}};
    const Edit left{{{1000, 4000, 700, 30}}}, far{{{1000, 4000, 700, 2048}}};
    Edit row;
    for (std::int64_t start = 3400; start < 6600; start += 80)
        row.mClips.push_back({start, start + 80, start, 100});
    const std::vector<Case> cases{
        {"a loop of 20 frames over a clip's end", left, {Looping({3990, 4010}, 19, 10)}},
        {"a long offset, looped", far, {Looping()}},
        {"a long offset, straight", far, {{{500, 4000, false}}}},
        {"clips shorter than their offsets in a row, looped", row, {Looping()}},
        {"clips shorter than their offsets in a row, straight", row,
            {{{2000, 6000, false}}, false, kLoop, false}},
        {"a cut inside, both sides with offsets", {{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}},
            {Looping()}},
        {"seeks", {{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}},
            {{{1000, 1000, false}, {4990, 1000, false}, {2500, 700, false}, {6990, 100}}}},
    };
    for (const Case& test : cases) {
        for (const Play& play : BothWays(test.mPlay)) {
            const auto first = Session(test.mEdit, play, {0.25f}).Render(cuts.front()).mFrames;
            for (const auto& cut : cuts) {
                SCOPED_TRACE(testing::Message() << test.mWhat << ", blocks of " << cut.front() << " and on"
                                                << (play.mReverse ? ", in reverse" : ""));
                const auto frames = Session(test.mEdit, play, {0.25f}).Render(cut).mFrames;
                EXPECT_EQ(CountDiffering(frames, first), 0);
            }
        }
    }
}

TEST(LoopEntry, AClipThatTheLoopEntersIsRunAheadSoThatNoPullReadsMoreThanItPlays)
{
    // A lead-in in the pull that enters a clip would read the clip's offset on top of the block.
    for (const bool reverse : {false, true}) {
        for (const unsigned block : {7u, 64u, 511u}) {
            SCOPED_TRACE(testing::Message() << "block " << block << (reverse ? ", in reverse" : ""));
            Host host({.mMaxBlock = kLargest, .mStartFrame = reverse ? kLoop.mEnd + 59 : kLoop.mStart - 60});
            host.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(kLoop.mStart),
                .mLoopEnd = Frames(kLoop.mEnd),
                .mLoopActive = true,
                .mLoopDirection = reverse ? std::uint8_t{0} : Prefetcher::kLoopForwards};
            const std::vector sources{Brel::MakeRef<Source>(2, Noise(1)), Brel::MakeRef<Source>(2, Noise(2))};
            const auto clip = [&](const InterfaceRef<Source>& inSource, int inLatency) {
                return host.RealtimeItem(host.Play(inSource),
                    {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, inLatency))},
                        .mOffset = inLatency});
            };
            const Generator track = host.ClipTrack({Place(clip(sources[0], 30), -2000, 5000, 0),
                Place(clip(sources[1], 45), 5000, 12000, 5000)});
            const Generator group = host.Group({{track}, {host.Bus({track})}});
            // The start, which leads in once, is not counted.
            group->Preroll();
            Pull(group, reverse ? kLoop.mEnd : kLoop.mStart - 60, 60,
                {.mReverse = reverse, .mBlocks = {block}});
            for (const auto& source : sources)
                source->mReads.Take();
            int greedy = 0;
            for (int pass = 0; pass < 3; ++pass) {
                for (unsigned done = 0; done < kLoop.GetPass(); done += block) {
                    const unsigned frames = std::min(block, kLoop.GetPass() - done);
                    Pull(group, reverse ? kLoop.mEnd - done - frames : kLoop.mStart + done, frames,
                        {.mReverse = reverse});
                    for (const auto& source : sources) {
                        std::int64_t read = 0;
                        for (const auto& [first, count] : source->mReads.Take())
                            read += count;
                        greedy += read > frames;
                    }
                }
            }
            EXPECT_EQ(greedy, 0);
        }
    }
}

TEST(LoopEntry, ATimeAlteredClipInsideTheLoopPlaysOnAsAStream)
{
    // A time-altered source is a one-way stream. The item over it is neither run ahead nor led in, so every pass
    // goes on with the stream from where the last one left it: the passes together are what straight play of
    // as long a clip gives.
    for (const unsigned block : kBlocks) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        std::vector<std::vector<float>> heard;
        for (const bool looping : {true, false}) {
            Host host({.mMaxBlock = kLargest, .mRealtime = false, .mStartFrame = 4000});
            host.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(kLoop.mStart),
                .mLoopEnd = Frames(kLoop.mEnd),
                .mLoopActive = looping};
            const auto clip = [&](Generator inSource) {
                return host.RealtimeItem(std::move(inSource),
                    {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 30))}, .mOffset = 30});
            };
            const Generator altered = clip(host.TimeAlteredItem(host.Play(2, Noise(2)), {.mSpeed = 1.25}));
            const Generator track = host.ClipTrack({Place(clip(host.Play(2, Noise(1))), -2000, 4000, 0),
                Place(altered, 4000, looping ? 6000 : 10000, 4000),
                Place(clip(host.Play(2, Noise(3))), 10000, 12000, 6000)});
            track->Preroll();
            heard.emplace_back();
            for (int pass = 0; pass < (looping ? 3 : 1); ++pass) {
                const auto samples
                    = SamplesOf(Pull(track, 4000, looping ? 2000 : 6000, {.mBlocks = {block}}));
                heard.back().insert(heard.back().end(), samples.begin(), samples.end());
                if (looping) {
                    Pull(track, 6000, 1000, {.mBlocks = {block}});
                    Pull(track, kLoop.mStart, 1000, {.mBlocks = {block}});
                }
            }
        }
        EXPECT_EQ(heard[0], heard[1]);
    }
}

TEST(LoopEntry, UnderATrackOffsetAClipLeadsInAtItsFirstPullInTheTracksTime)
{
    // `Preroll` primes for the start as the group sees it; the track reads 50 frames ahead of that.
    for (const bool reverse : {false, true}) {
        for (const unsigned block : {1u, 64u, 511u}) {
            SCOPED_TRACE(testing::Message() << "block " << block << (reverse ? ", in reverse" : ""));
            Host host({.mMaxBlock = 512, .mStartFrame = reverse ? 2999 : 1000});
            const Generator clip = host.RealtimeItem(host.Play(2, Noise(1)),
                {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 30))}, .mOffset = 30});
            const Generator track = host.ClipTrack({Place(clip, -5000, 9000, 0)});
            const Generator group = host.Group({{track, {0}, 50}, {host.Bus({track})}});
            group->Preroll();
            const AudioBuffer played = Pull(group, 1000, 2000, {.mReverse = reverse, .mBlocks = {block}});
            EXPECT_TRUE(
                Holds(played, reverse ? BackFrom(2950, Started(Noise(1))) : From(1050, Started(Noise(1)))));
        }
    }
}

TEST(LoopEntry, ALeadInLongerThanTheLargestBlockIsFedInTheOrderOfPlay)
{
    // The lead-in renders in pieces of at most a block, and the effect delays by the whole offset: a piece fed out
    // of order is heard over the first frames.
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "in reverse" : "forwards");
        Host host({.mMaxBlock = 64, .mStartFrame = 1000});
        const Generator clip = host.RealtimeItem(host.Play(2, Noise(1)),
            {.mEffects = {host.Filter(Brel::MakeRef<Effect>(1.0f, 200))}, .mOffset = 200});
        const Generator track = host.ClipTrack({Place(clip, -5000, 9000, 0)});
        const AudioBuffer played = Pull(track, 1000, 640, {.mReverse = reverse, .mBlocks = {64}});
        EXPECT_TRUE(
            Holds(played, reverse ? BackFrom(1640, Started(Noise(1))) : From(1000, Started(Noise(1)))));
    }
}

TEST(LoopEntry, AMutedTrackFeedsItsClipsNothingAndLeadsThemInWhereItIsUnmuted)
{
    // The blocks hold the reach before the clip in the order of play, and some of its own frames.
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "in reverse" : "forwards");
        Host host({.mStartFrame = reverse ? 5099 : 900});
        const auto source = Brel::MakeRef<Source>(2, Noise(1));
        const auto effect = Brel::MakeRef<Effect>(1.0f, 30);
        const Generator clip
            = host.RealtimeItem(host.Play(source), {.mEffects = {host.Filter(effect)}, .mOffset = 30});
        const Switch mute = MakeSwitch(1);
        const Generator track = host.ClipTrack({Place(clip, 1000, 5000, 1000)}, {.mMute = mute});
        const PullOptions options{.mReverse = reverse, .mBlocks = {64}};
        EXPECT_TRUE(Pull(track, reverse ? 4972 : 900, 128, options).IsZero());
        EXPECT_TRUE(source->mReads.Take().empty());
        EXPECT_TRUE(effect->mBlocks.Take().empty());

        mute->Set(0);
        EXPECT_TRUE(Holds(Pull(track, reverse ? 4844 : 1028, 128, options),
            reverse ? BackFrom(3972, Started(Noise(1))) : From(28, Started(Noise(1)))));
    }
}

} // namespace
} // namespace Cx::Testing
