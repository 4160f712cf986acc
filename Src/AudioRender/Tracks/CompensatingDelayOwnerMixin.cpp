/*
 * Keeps a track's delay lines in one list whose order carries the meaning, so that filling,
 * copying and setting delays all go by position.
 */
#include "AudioRender/Tracks/CompensatingDelayOwnerMixin.h"

#include <kelocore/Contract.h>

#include <algorithm>

namespace Cx {

void CompensatingDelayOwnerMixin::InitProcessDelays(
    std::size_t inNumSends, unsigned inBlockFrames, unsigned inNumSendChannels, unsigned inNumOutputChannels)
{
    // A send gets a delayed copy, while the track's own signal goes on undelayed.
    constexpr bool kInPlace = true;
    for (std::size_t send = 0; send < inNumSends; ++send)
        mProcessDelays.emplace_back(inBlockFrames, inNumSendChannels, !kInPlace);
    // GetOutputDelay takes the back of the list, so this line must be added last: with 2 sends it
    // has index 2.
    mProcessDelays.emplace_back(inBlockFrames, inNumOutputChannels, kInPlace);
}

// Appends to the list, so it expects one that is still empty.
void CompensatingDelayOwnerMixin::CopyProcessDelays(const CompensatingDelayOwnerMixin& inOther)
{
    for (const CompensatingDelayLine& line : inOther.mProcessDelays)
        mProcessDelays.push_back(line.Clone());
}

bool CompensatingDelayOwnerMixin::HasDelayHistory() const
{
    return std::ranges::any_of(mProcessDelays, &CompensatingDelayLine::HasHistory);
}

void CompensatingDelayOwnerMixin::SetCompensatingDelays(const TrackDelays& inDependencies)
{
    KELO_EXPECTS(inDependencies.size() == mProcessDelays.size(),
        R"(..\..\Src\AudioRender\CompensatingDelayOwnerMixin)",
        "Cx::CompensatingDelayOwnerMixin::SetCompensatingDelays", 82);
    // The shorter length bounds the loop, so a mismatch that gets past the check cannot index
    // outside either list.
    for (std::size_t i = 0; i < std::min(inDependencies.size(), mProcessDelays.size()); ++i)
        mProcessDelays[i].SetDelay(inDependencies[i].mDelay);
}

} // namespace Cx
