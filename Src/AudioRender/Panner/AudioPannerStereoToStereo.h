/*
 * Balances left against right by fading the far side only; `AudioPanner` deals with silence and
 * with buffers that do not fit before `Pan` runs.
 */
#pragma once

#include "AudioRender/Panner/AudioPanner.h"
#include "AudioRender/Panner/BalanceLaw.h"

namespace Cx {

/// The balance of a stereo signal.
class AudioPannerStereoToStereo final : public AudioPanner<AudioPannerStereoToStereo, ParameterOwnerMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"d2b05f0b-4540-4f1e-9aa6-5a71f6578dc3"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, bool inLiveFlag,
        const AudioParameterList& inParams);
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

private:
    // `Pan` sets it anew before each use, so a clone has no need of a copy.
    BalanceLaw mLaw;
};

} // namespace Cx
