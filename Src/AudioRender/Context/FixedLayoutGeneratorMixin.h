#pragma once

#include "AudioRender/Context/AudioGeneratorMixin.h"
#include "ChannelMixing/ChannelLayouts.h"

namespace Cx {

/// The base of the generators that are given their channel layout, and do not ask an input for it.
class FixedLayoutGeneratorMixin : public Brel::Extends<AudioGeneratorMixin> {
public:
    unsigned GetNumChannels() final { return CountChannels(mLayout); }
    AudioChannelLayout GetChannelLayout() final { return mLayout; }

protected:
    Result Init(const InterfaceRef<IAudioRenderContext>& inContext, FrameRate inRate,
        const AudioChannelLayout& inLayout)
    {
        mLayout = inLayout;
        return RefuseIfTooWide(AudioRenderContextClient::Init(inContext, inRate), inLayout.size());
    }

    void CopyFrom(const FixedLayoutGeneratorMixin& inOther)
    {
        AudioRenderContextClient::CopyFrom(inOther);
        mLayout = inOther.mLayout;
    }

private:
    AudioChannelLayout mLayout;
};

} // namespace Cx
