#pragma once

#include "AudioRender/Panner/AudioPanner.h"

#include <Cantrix/AudioChannelMatrix.h>

#include <array>

namespace Cx {

/// Converts between any two layouts by plain copies. Its parameters do not change the sound.
class AudioPannerDefaultMultiChannel final
    : public AudioPanner<AudioPannerDefaultMultiChannel, ParameterOwnerMixin> {
public:
    static constexpr Brel::InterfaceID kInterfaceID{"d341bb40-a201-4f21-94b0-7d59cd9bd54e"};

    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioChannelMatrix& inMatrix, bool inLiveFlag, const AudioParameterList& inParams,
        const AudioChannelLayout& inInputLayout, const AudioChannelLayout& inOutputLayout);
    void CopySettings(const AudioPannerDefaultMultiChannel& inOther) { mSources = inOther.mSources; }

    bool Accepts(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return FillsOutput(inBuffer, inOutput);
    }
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer);

private:
    void ChooseSources(const AudioChannelMatrix& inMatrix, std::size_t inNumShared);

    /// For each output, the input that it copies.
    std::array<unsigned, kMaxAudioBufferChannels> mSources{};
};

} // namespace Cx
