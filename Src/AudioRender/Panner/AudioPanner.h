#pragma once

#include "AudioRender/Context/AudioRenderContextClient.h"
#include "AudioRender/Panner/AudioPannerMixin.h"
#include "AudioRender/Parameters/ParameterOwnerMixin.h"

namespace Cx {

/// The base of every panner that does something: it sets up, clones, and deals with silence and with buffers
/// that do not fit. A panner with parameters names `ParameterOwnerMixin` among `Bases`.
///
/// `Self` brings an `Init` and a `Pan`, which gets only sounding blocks that `Accepts` has passed. It may
/// declare its own `Accepts` and `CopySettings` in place of those here.
template <class Self, class... Bases>
class AudioPanner : public Brel::Implements<Self, AudioPannerMixin, AudioRenderContextClient, Bases...> {
public:
    InterfaceRef<IAudioPanProcessor> Clone(const FrameRate&, unsigned) final { return CreateCopy(GetSelf()); }

    void ProcessAudioData(const AudioBuffer& inBuffer, AudioBuffer& outBuffer) override
    {
        if (!inBuffer.IsZero() && GetSelf().Accepts(inBuffer, outBuffer))
            GetSelf().Pan(inBuffer, outBuffer);
        else
            outBuffer.Zero();
    }

    void CopyFrom(const Self& inOther)
    {
        this->SetSides(inOther.mInput, inOther.mOutput);
        AudioRenderContextClient::CopyFrom(inOther);
        if constexpr (std::is_base_of_v<ParameterOwnerMixin, Self>)
            this->CopyParameters(inOther);
        GetSelf().CopySettings(inOther);
    }

    /// Gives a clone what `Init` has settled. Gains and history start afresh.
    void CopySettings(const Self&) {}

    /// Reports buffers that cannot be panned.
    bool Accepts(const AudioBuffer& inBuffer, const AudioBuffer& inOutput)
    {
        return KELO_EXPECTS(inBuffer.GetNumChannels() >= this->GetNumInputChannels())
            && KELO_EXPECTS(inOutput.GetNumChannels() >= this->GetNumOutputChannels())
            && this->HaveSameLength(inBuffer, inOutput);
    }

protected:
    using Side = AudioPannerMixin::Side;

    Result InitPanner(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const Side& inInput, const Side& inOutput)
    {
        this->SetSides(inInput, inOutput);
        return AudioRenderContextClient::Init(inContext, inRate);
    }

    Result InitPanner(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const Side& inInput, const Side& inOutput, bool inLiveFlag, const AudioParameterList& inParams)
    {
        const Result result = InitPanner(inContext, inRate, inInput, inOutput);
        if (!Failed(result)) {
            this->InitParameters(inParams, inRate, this->GetContext(),
                {.mComponentFlag = this->GetConstructor().GetComponentFlags().mPan, .mLiveFlag = inLiveFlag});
        }
        return result;
    }

private:
    Self& GetSelf() { return static_cast<Self&>(*this); }
};

} // namespace Cx
