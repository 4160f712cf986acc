/*
 * Balances a 32-channel signal pair by pair, with `AudioPanner` dealing with silence before `Pan`
 * runs.
 */
#pragma once

#include "AudioRender/Panner/AudioPanner.h"
#include "AudioRender/Panner/BalanceLaw.h"

namespace Cx {

/// The stereo balance on every pair of up to 32 channels.
class AudioPannerBalance final : public AudioPanner<AudioPannerBalance, ParameterOwnerMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"794850f4-4e26-4813-8699-8102c433b747"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate, bool inLiveFlag,
        const AudioParameterList& inParams);
    // Checks the lengths alone. The check in `AudioPanner` would turn away an input with fewer
    // channels than the input side, which `Pan` can deal with.
    bool Accepts(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return HaveSameLength(inBuffer, inOutput);
    }
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

private:
    // Kept across blocks; a clone begins with its own.
    BalanceLaw mLaw;
};

} // namespace Cx
