/*
 * Tracks depth while a graph is built, and orders and counts what renderers share. Entering an
 * iteration sets aside the level and the cached generators and starts both afresh; leaving it
 * brings them back. The other registries span iterations.
 */
#include "AudioRender/Context/AudioRenderContextConstructor.h"

#include <Cantrix/NestableSequenceLimit.h>
#include <kelocore/Contract.h>

#include <utility>

namespace Cx {

namespace {

constexpr const char* kSource = R"(..\..\Src\AudioRender\AudioRenderContextConstructor)";

unsigned sMaxNestableSequenceInstances = 200;

} // namespace

unsigned GetMaxNestableSequenceInstances()
{
    return sMaxNestableSequenceInstances;
}

void SetMaxNestableSequenceInstances(unsigned inLimit)
{
    sMaxNestableSequenceInstances = inLimit;
}

bool ContentRendererKey::operator<(const ContentRendererKey& inOther) const
{
    if (!InterfaceRefIdentityEquals(mKey, inOther.mKey))
        return mKey < inOther.mKey;
    // For the same object, more ticks per frame sort first, and the content rate breaks ties: (10,
    // 4) comes before (8, 9). Keys that agree in all three parts count as one.
    return std::pair(mRate.GetTicksPerFrame(), mContentRate.GetTicksPerFrame())
        > std::pair(inOther.mRate.GetTicksPerFrame(), inOther.mContentRate.GetTicksPerFrame());
}

void AudioRenderContextConstructor::DescendIteration()
{
    // From level 3 in iteration 0 this leads to level 0 in iteration 1; `AscendIteration` returns
    // to level 3.
    mSavedScopes.push_back({std::exchange(mLevel, 0), std::exchange(mCachedGenerators, {})});
    ++mIteration;
}

void AudioRenderContextConstructor::AscendIteration()
{
    // One scope is saved per iteration, so this check also keeps `back` off an empty vector.
    if (!KELO_EXPECTS(mIteration > 0, kSource, "Cx::AudioRenderContextConstructor::AscendIteration", 88))
        return;
    mLevel = mSavedScopes.back().mLevel;
    // Replaces the inner iteration's registry, which lets go of what was cached there.
    mCachedGenerators = std::move(mSavedScopes.back().mCachedGenerators);
    mSavedScopes.pop_back();
    --mIteration;
}

void AudioRenderContextConstructor::DescendLevel()
{
    ++mLevel;
}

void AudioRenderContextConstructor::AscendLevel()
{
    if (KELO_EXPECTS(mLevel > 0, kSource, "Cx::AudioRenderContextConstructor::AscendLevel", 110))
        --mLevel;
}

void AudioRenderContextConstructor::SetFlags(
    const kelocore::utility::ImmutableString& inName, ComponentFlags inFlags)
{
    mName = inName;
    mComponentFlags = inFlags;
}

void AudioRenderContextConstructor::RegisterTrackGroup(
    const ObjectKey& inKey, const InterfaceRef<IAudioGenerator>& inGroup)
{
    // `try_emplace` leaves an existing entry alone: registering A, B and C under one key keeps A,
    // with a count of 3.
    ++mTrackGroups.try_emplace(inKey, TrackGroupEntry{inGroup}).first->second.mCount;
}

auto AudioRenderContextConstructor::FindTrackGroup(const ObjectKey& inKey) const -> TrackGroupEntry
{
    const auto entry = mTrackGroups.find(inKey);
    // An unknown key gives an empty group and a count of 0.
    return entry == mTrackGroups.end() ? TrackGroupEntry() : entry->second;
}

} // namespace Cx
