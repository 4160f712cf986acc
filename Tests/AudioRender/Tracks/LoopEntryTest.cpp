#include "Support/Host.h"

namespace Cx::Testing {
namespace {

// Every clip here has an effect that is a pure delay of its latency, made up for by an equal item offset. So
// whatever the host does, the right sound at each frame is straight play of the edit: the clips as they are.

constexpr std::int64_t kLoopStart = 3000, kLoopEnd = 7000;
constexpr unsigned kLargest = 4096;
constexpr unsigned kBlocks[] = {1, 7, 64, 511, kLargest};

struct Clip {
    std::int64_t mStart, mEnd, mOrigin;
    int mLatency;
};

/// Clips in a row on one track; the first two meet in a fade if it has a length.
struct Edit {
    std::vector<Clip> mClips;
    std::int64_t mFadeStart = 0, mFadeEnd = 0;
};

/// Some frames that the host plays with its loop on or off, in the order of play: a reverse leg from its end.
struct Leg {
    std::int64_t mStart;
    unsigned mFrames;
    bool mLooping = true;
    bool mChecked = true; ///< false for frames past the loop's end that the host plays with the loop on
};

/// The edit in a group, as a host builds and primes it.
class Session {
public:
    Session(const Edit& inEdit, std::int64_t inStartFrame)
        : mHost({.mMaxBlock = kLargest, .mStartFrame = inStartFrame})
        , mEdit(inEdit)
    {
        AudioTrackItemList items;
        std::vector<Generator> clips;
        for (std::size_t i = 0; i < inEdit.mClips.size(); ++i) {
            const Clip& clip = inEdit.mClips[i];
            clips.push_back(mHost.RealtimeItem(mHost.Play(2, Noise(i + 1)),
                {.mEffects = {mHost.Filter(Brel::MakeRef<Effect>(1.0f, clip.mLatency))},
                    .mOffset = clip.mLatency}));
        }
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const Clip& clip = inEdit.mClips[i];
            const bool faded = HasFade() && i < 2;
            items.push_back(Place(clips[i], faded && i == 1 ? inEdit.mFadeEnd : clip.mStart,
                faded && i == 0 ? inEdit.mFadeStart : clip.mEnd, clip.mOrigin));
            if (faded && i == 0) {
                // As a host lays out a fade: each side plays at its own time.
                const Generator fade
                    = mHost.Build(CantrixFactory::CreateAudioTransitionRenderer, Brel::MakeRef<LinearFade>(),
                        clips[0], clips[1], Frames(clip.mOrigin), Frames(inEdit.mClips[1].mOrigin),
                        Frames(inEdit.mFadeStart), Frames(inEdit.mFadeEnd - inEdit.mFadeStart));
                items.push_back(Place(fade, inEdit.mFadeStart, inEdit.mFadeEnd, inEdit.mFadeStart));
            }
        }
        const Generator track = mHost.ClipTrack(items);
        mGroup = mHost.Group({{track}, {mHost.Bus({track})}});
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
            return (1 - progress) * clipAt(0) + progress * clipAt(1);
        }
        for (std::size_t i = 0; i < mEdit.mClips.size(); ++i) {
            const Clip& clip = mEdit.mClips[i];
            const std::int64_t start = HasFade() && i == 1 ? mEdit.mFadeEnd : clip.mStart;
            const std::int64_t end = HasFade() && i == 0 ? mEdit.mFadeStart : clip.mEnd;
            if (inTime >= start && inTime < end)
                return clipAt(i);
        }
        return 0.0f;
    }

    /// Plays the legs in blocks of one size, and counts the frames that are not straight play.
    int CountWrongFrames(const std::vector<Leg>& inLegs, unsigned inBlock, bool inReverse)
    {
        mGroup->Preroll();
        int wrong = 0;
        for (const Leg& leg : inLegs) {
            mHost.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(kLoopStart),
                .mLoopEnd = Frames(kLoopEnd),
                .mLoopActive = leg.mLooping,
                .mLoopDirection = inReverse ? std::uint8_t{0} : Prefetcher::kLoopForwards};
            const AudioBuffer played
                = Pull(mGroup, leg.mStart, leg.mFrames, {.mReverse = inReverse, .mBlocks = {inBlock}});
            for (unsigned channel = 0; channel < 2 && leg.mChecked; ++channel) {
                const auto samples = SamplesOf(played, channel);
                for (unsigned i = 0; i < leg.mFrames; ++i) {
                    const std::int64_t time = inReverse ? leg.mStart + leg.mFrames - 1 - i : leg.mStart + i;
                    wrong += std::abs(samples[i] - SoundAt(channel, time)) > 1e-5f;
                }
            }
        }
        return wrong;
    }

private:
    bool HasFade() const { return mEdit.mFadeEnd > mEdit.mFadeStart; }

    Host mHost;
    Edit mEdit;
    Generator mGroup;
};

/// The legs of a forward play, turned to play the same frames' mirror image in reverse. The loop is its own
/// mirror image.
std::vector<Leg> InDirection(std::vector<Leg> inLegs, bool inReverse)
{
    if (inReverse) {
        for (Leg& leg : inLegs)
            leg.mStart = kLoopStart + kLoopEnd - leg.mStart - leg.mFrames;
    }
    return inLegs;
}

std::int64_t FirstPlayed(const std::vector<Leg>& inLegs, bool inReverse)
{
    const Leg& leg = inLegs.front();
    return inReverse ? leg.mStart + leg.mFrames - 1 : leg.mStart;
}

constexpr unsigned kPass = kLoopEnd - kLoopStart;

/// A lead-in of 60 frames, and then three passes of the loop.
const std::vector<Leg> kLooping{
    {kLoopStart - 60, 60}, {kLoopStart, kPass}, {kLoopStart, kPass}, {kLoopStart, kPass}};

TEST(LoopEntry, EveryPassSoundsLikeStraightPlayWhereClipsStartOrEndInsideTheLoop)
{
    struct Case {
        const char* mWhat;
        Edit mEdit;
    };
    const Case cases[] = {
        {"a clip over the whole loop", {{{-20000, 20000, 0, 30}}}},
        {"a clip that starts inside", {{{4000, 12000, 4000, 30}}}},
        {"a clip that ends inside", {{{-2000, 5000, 0, 30}}}},
        {"a clip that starts and ends inside", {{{4000, 6000, 4000, 30}}}},
        {"a clip that starts within an offset of the loop start", {{{3010, 12000, 3010, 30}}}},
        {"a clip that ends within an offset of the loop end", {{{-2000, 6990, 0, 30}}}},
        {"a cut inside, both sides with offsets", {{{-2000, 5000, 0, 30}, {5000, 12000, 5000, 45}}}},
        {"a fade that holds the loop start", {{{-2000, 0, 0, 30}, {0, 12000, 2900, 45}}, 2900, 3100}},
        {"a fade that holds the loop end", {{{-2000, 0, 0, 30}, {0, 12000, 6900, 45}}, 6900, 7100}},
        {"a fade inside, both sides with offsets", {{{-2000, 0, 0, 30}, {0, 12000, 4000, 45}}, 4000, 4500}},
    };
    for (const Case& test : cases) {
        for (const bool reverse : {false, true}) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", block " << block << (reverse ? ", in reverse" : ""));
                const auto legs = InDirection(kLooping, reverse);
                Session session(test.mEdit, FirstPlayed(legs, reverse));
                EXPECT_EQ(session.CountWrongFrames(legs, block, reverse), 0);
            }
        }
    }
}

TEST(LoopEntry, AJumpPrimesInThePullThatReadsThere)
{
    struct Case {
        const char* mWhat;
        std::vector<Leg> mLegs;
    };
    constexpr unsigned kLate = 15; // frames before the loop end, within the offset
    const Case cases[] = {
        {"the loop turned on within an offset of its end",
            {{kLoopStart - 60, kPass + 60 - kLate, false}, {kLoopEnd - kLate, kLate}, {kLoopStart, kPass}}},
        {"the loop turned off within an offset of its end",
            {{kLoopStart - 60, kPass + 60 - kLate}, {kLoopEnd - kLate, kLate + 500, false}}},
        {"the loop turned off at its end, and play going on",
            {{kLoopStart - 60, kPass + 60}, {kLoopEnd, 500, false}}},
        {"a seek into the loop after play went past its end",
            {{kLoopStart - 60, kPass + 60}, {kLoopEnd, 500, true, false}, {kLoopStart + 1000, kPass - 1000},
                {kLoopStart, kPass}}},
        {"a seek", {{1000, 1000, false}, {5000, 1000, false}, {2500, 700, false}}},
    };
    const Edit edit{{{-20000, 20000, 0, 30}}};
    for (const Case& test : cases) {
        for (const bool reverse : {false, true}) {
            for (const unsigned block : kBlocks) {
                SCOPED_TRACE(testing::Message()
                    << test.mWhat << ", block " << block << (reverse ? ", in reverse" : ""));
                const auto legs = InDirection(test.mLegs, reverse);
                Session session(edit, FirstPlayed(legs, reverse));
                EXPECT_EQ(session.CountWrongFrames(legs, block, reverse), 0);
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
            Host host({.mMaxBlock = kLargest, .mStartFrame = reverse ? kLoopEnd + 59 : kLoopStart - 60});
            host.mPrefetcher = {.mRanges = {},
                .mLoopStart = Frames(kLoopStart),
                .mLoopEnd = Frames(kLoopEnd),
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
            Pull(group, reverse ? kLoopEnd : kLoopStart - 60, 60, {.mReverse = reverse, .mBlocks = {block}});
            for (const auto& source : sources)
                source->mReads.Take();
            int greedy = 0;
            for (int pass = 0; pass < 3; ++pass) {
                for (unsigned done = 0; done < kPass; done += block) {
                    const unsigned frames = std::min(block, kPass - done);
                    Pull(group, reverse ? kLoopEnd - done - frames : kLoopStart + done, frames,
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
                .mLoopStart = Frames(kLoopStart),
                .mLoopEnd = Frames(kLoopEnd),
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
                    Pull(track, kLoopStart, 1000, {.mBlocks = {block}});
                }
            }
        }
        EXPECT_EQ(heard[0], heard[1]);
    }
}

} // namespace
} // namespace Cx::Testing
