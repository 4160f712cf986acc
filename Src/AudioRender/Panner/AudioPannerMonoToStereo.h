/*
 * Pans a mono signal between two channels, and keeps the gains from block to block so that a
 * steady pan needs no new computation.
 */
#pragma once

#include "AudioRender/Panner/AudioPanner.h"
#include "AudioRender/Panner/PanAngles.h"

namespace Cx {

/// Places a mono signal between left and right, at constant power.
class AudioPannerMonoToStereo final : public AudioPanner<AudioPannerMonoToStereo, ParameterOwnerMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"9258df38-bbeb-434b-9538-48c32e50903a"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, bool inLiveFlag,
        const AudioParameterList& inParams);
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

private:
    void SetPan(float inPan);

    // The pan that the two gains belong to. `SetPan` changes all three together; a new pan stored
    // alone would leave stale gains in use.
    float mCachedPan = kNoPan;
    // The gains start at their centre values, about 0.707 each.
    float mLeftGain = Crossfade(kPanCentre).mFirst;
    float mRightGain = Crossfade(kPanCentre).mSecond;
};

} // namespace Cx
