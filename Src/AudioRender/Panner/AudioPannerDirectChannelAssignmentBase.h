#pragma once

#include "AudioRender/Panner/AudioPanner.h"
#include "ChannelMixing/ChannelRoutes.h"

namespace Cx {

/// The base of the panners that route by a host's matrix. An output is the sum of the inputs assigned to it,
/// and silent if there are none. Channels that the buffers lack are no mistake: their routes are skipped.
template <class Self, class... Bases>
class AudioPannerDirectChannelAssignmentBase : public AudioPanner<Self, Bases...> {
public:
    void CopySettings(const Self& inOther) { SetAssignment(inOther.mInputChannelAssignment); }
    bool Accepts(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return this->FillsOutput(inBuffer, inOutput);
    }
    void Pan(const AudioBuffer& inBuffer, AudioBuffer& outBuffer) { RouteChannels(inBuffer, outBuffer); }

protected:
    /// `InitPanner` for an output of so many channels. Its kind is that of 32 channels, whatever their
    /// number.
    template <class... Parameters>
    Result InitMultichannel(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        Vq::AudioChannelType inInputType, int inNumChannels, const AudioChannelMatrix& inMatrix,
        const Parameters&... inParameters)
    {
        if (inNumChannels < 0 || inNumChannels > int{kMaxAudioBufferChannels})
            return kResult_Unsupported;
        const AudioChannelLayout layout = kelomediatypes::CreateMultichannelLayout(inNumChannels);
        const Result result = this->InitPanner(
            inContext, inRate, inInputType, {Vq::kAudioChannelType_16Channel, layout}, inParameters...);
        SetAssignment(inMatrix);
        return result;
    }

    /// The sides must be set first.
    void SetAssignment(const AudioChannelMatrix& inMatrix)
    {
        mInputChannelAssignment = inMatrix;
        mOutputChannelMask = EnumerateOutputChannels(inMatrix);
        mRoutes = ChannelRoutes(inMatrix, this->GetNumOutputChannels());
    }

    void RouteChannels(const AudioBuffer& inBuffer, AudioBuffer& outBuffer) const
    {
        outBuffer.Zero();
        mRoutes.Mix(inBuffer, outBuffer);
    }

    AudioChannelMatrix mInputChannelAssignment;
    AudioBuffer::Flags mOutputChannelMask;

private:
    ChannelRoutes mRoutes;
};

} // namespace Cx
